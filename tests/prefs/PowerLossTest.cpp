// Power loss under the saved progress: the test file layer records every write, the machine "dies" at
// a random point (nothing reaches the disk after it) and then everything not yet synced is thrown
// away. Reopened, the store must start, pass its full integrity check and hold every value whose call
// had returned as saved. Each trial dies at another point of the same session: opening, writing,
// flushing, closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>

#include "PrefsTestSupport.hpp"
#include "platform/log/Log.hpp"
#include "platform/prefs/SqlitePreferencesStore.hpp"
#include "support/FaultVfs.hpp"

namespace jw {
namespace {

constexpr int kTrials = 200;
constexpr int kWritesPerSession = 24;

// What a key may hold after the loss: its last saved value (nullopt: absent), and any value written
// after it whose call failed (it may or may not have landed before the loss).
struct Expectation {
    std::optional<int32_t> saved;
    std::vector<std::optional<int32_t>> maybe;
};

using Expectations = std::map<std::string, Expectation>;

// One session: open, a run of sets and deletes with a flush in the middle, close. Every write whose
// store says it is saved is recorded as such.
void RunSession(const std::filesystem::path& dir, uint32_t seed, Expectations& expect) {
    auto opened = SqlitePreferencesStore::Open(dir);
    if (!opened) return;  // died while opening: nothing was acknowledged
    SqlitePreferencesStore& store = *opened.value();
    std::mt19937 rng(seed);
    for (int i = 0; i < kWritesPerSession; ++i) {
        const std::string key = "key_" + std::to_string(rng() % 8);
        const bool erase = rng() % 5 == 0;
        const auto value = static_cast<int32_t>(rng() % 100000);
        if (erase)
            store.DeleteKey(key);
        else
            store.SetInt(key, value);
        const std::optional<int32_t> written = erase ? std::nullopt : std::optional<int32_t>(value);
        Expectation& e = expect[key];
        // Once the machine is dead no write works again, so a failed one stays unsaved (or landed
        // just before the loss).
        if (store.SaveStatus())
            e = Expectation{written, {}};
        else
            e.maybe.push_back(written);
        if (i == kWritesPerSession / 2) store.Flush();
    }
}

class PowerLoss : public ::testing::Test {
  protected:
    void SetUp() override {
        vfs_.Reset();
        Log::SetStandardError(false);
    }
    void TearDown() override {
        vfs_.Reset();
        Log::SetStandardError(true);
    }
    test::FaultVfs& vfs_ = test::FaultVfs::Install();
};

TEST_F(PowerLoss, EverySavedWriteSurvivesAndTheFileStaysSound) {
    // A first session on a store that already holds values, then the one the power fails in.
    auto prepare = [](const std::filesystem::path& dir, Expectations& expect) { RunSession(dir, 7, expect); };
    int64_t sessionOperations = 0;
    {
        test::TempDir dir;
        Expectations expect;
        prepare(dir.path(), expect);
        vfs_.StartPowerLossTrial(-1);
        RunSession(dir.path(), 8, expect);
        sessionOperations = vfs_.Operations();
        vfs_.Reset();
    }
    ASSERT_GT(sessionOperations, 50);

    std::mt19937 pick(2024);
    int survivedOpen = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        test::TempDir dir;
        Expectations expect;
        prepare(dir.path(), expect);
        const int64_t dieAt = static_cast<int64_t>(pick() % static_cast<uint32_t>(sessionOperations + 1));
        vfs_.StartPowerLossTrial(dieAt);
        RunSession(dir.path(), 100 + static_cast<uint32_t>(trial), expect);
        vfs_.LosePower();

        auto reopened = SqlitePreferencesStore::Open(dir.path());
        ASSERT_TRUE(reopened.ok()) << "died after " << dieAt << " operations: " << reopened.error();
        SqlitePreferencesStore& store = *reopened.value();
        ASSERT_TRUE(store.CheckIntegrity()) << "died after " << dieAt << " operations";
        survivedOpen += store.HasKey("key_0") || !store.All().empty();
        for (const auto& [key, e] : expect) {
            const std::optional<int32_t> now =
                store.HasKey(key) ? std::optional<int32_t>(store.GetInt(key)) : std::nullopt;
            const bool allowed =
                now == e.saved || std::find(e.maybe.begin(), e.maybe.end(), now) != e.maybe.end();
            EXPECT_TRUE(allowed) << key << " after dying at operation " << dieAt << ": holds "
                                 << (now ? std::to_string(*now) : "nothing") << ", saved was "
                                 << (e.saved ? std::to_string(*e.saved) : "nothing");
        }
    }
    EXPECT_GT(survivedOpen, kTrials / 2) << "the prepared values came back in most trials";
}

}  // namespace
}  // namespace jw
