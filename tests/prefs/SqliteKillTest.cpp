// A game killed at any moment (SIGKILL: no destructor, no checkpoint) loses nothing that a returned
// SetInt had written, and leaves a file that opens cleanly and passes the full integrity check.
// Kills land during writes and during Open (the checks, the checkpoint, the backup).
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "PrefsTestSupport.hpp"
#include "platform/log/Log.hpp"
#include "platform/prefs/SqlitePreferencesStore.hpp"

namespace jw {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 200;
constexpr int kMinMaxDelayUs = 12000;  // an Open takes a few milliseconds, so some kills land inside it

// The child: open, then SetInt("k<i>", i) for i = first, first + 1, ..., reporting each i through
// the pipe only after the call returned.
[[noreturn]] void WriteUntilKilled(const fs::path& dir, int32_t first, int reportFd) {
    Log::SetStandardError(false);
    auto store = SqlitePreferencesStore::Open(dir);
    if (!store) ::_exit(3);
    for (int32_t i = first;; ++i) {
        store.value()->SetInt(fmt::format("k{}", i), i);
        if (::write(reportFd, &i, sizeof i) != sizeof i) ::_exit(4);
    }
}

struct KillRound {
    int32_t lastReported = -1;
    bool killedBySignal = false;
};

KillRound RunAndKill(const fs::path& dir, int32_t first, int delayUs) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        WriteUntilKilled(dir, first, fds[1]);
    }
    ::close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    KillRound round;
    round.killedBySignal = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    // What the child reported before dying is still in the pipe.
    int32_t value = 0;
    while (::read(fds[0], &value, sizeof value) == sizeof value) round.lastReported = value;
    ::close(fds[0]);
    return round;
}

// How long a child takes to open the store and make its first write here: slow machines, sanitizer
// builds and a busy test run stretch it, and the kills must straddle it to land on both sides.
int OpenAndWriteMicros(const fs::path& dir) {
    const auto start = std::chrono::steady_clock::now();
    {
        Log::SetStandardError(false);
        auto store = SqlitePreferencesStore::Open(dir);
        if (store) store.value()->SetInt("warm-up", 1);
        Log::SetStandardError(true);
    }
    // A forked child pays for the fork and a cold start too; allow for it.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    return static_cast<int>(micros.count()) * 3;
}

TEST(SqliteKill, KilledWritersLoseNoReportedWrite) {
    test::TempDir dir;
    std::mt19937 random(20240601);
    const int maxDelayUs = std::max(kMinMaxDelayUs, 2 * OpenAndWriteMicros(dir.path()));
    std::uniform_int_distribution<int> delay(0, maxDelayUs);
    int32_t next = 0;  // every k<i> with i < next was reported
    int roundsWithWrites = 0;
    const auto start = std::chrono::steady_clock::now();

    for (int round = 0; round < kKills; ++round) {
        const KillRound killed = RunAndKill(dir.path(), next, delay(random));
        ASSERT_TRUE(killed.killedBySignal) << "round " << round << ": the writer ended by itself";
        if (killed.lastReported >= next) {
            next = killed.lastReported + 1;
            ++roundsWithWrites;
        }

        const uint64_t mark = Log::Next();
        auto store = SqlitePreferencesStore::Open(dir.path());
        ASSERT_TRUE(store.ok()) << "round " << round << ": " << store.error();
        Status integrity = store.value()->CheckIntegrity();
        ASSERT_TRUE(integrity.ok()) << "round " << round << ": " << integrity.error();
        ASSERT_TRUE(test::ErrorsSince(mark).empty())
            << "round " << round << ": " << test::ErrorsSince(mark)[0];
        std::map<std::string, int32_t> held;
        for (const PrefEntry& e : store.value()->All()) held[e.key] = e.intValue;
        for (int32_t i = 0; i < next; ++i) {
            auto it = held.find(fmt::format("k{}", i));
            ASSERT_TRUE(it != held.end() && it->second == i) << "round " << round << ": lost k" << i;
        }
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d kills, %d of them after writes, %d reported writes kept, %.1f s\n", kKills,
                roundsWithWrites, next, seconds);
    EXPECT_GT(roundsWithWrites, kKills / 4);
    EXPECT_LT(roundsWithWrites, kKills);  // some kills landed before the first write: inside Open
    EXPECT_TRUE(test::FilesStartingWith(dir.path(), "progress.sqlite3.damaged").empty());
}

}  // namespace
}  // namespace jw
