// One running game per data directory: the lock is exclusive across processes, and the kernel
// gives it back when its holder ends, however it ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PrefsTestSupport.hpp"
#include "platform/prefs/DataDirectoryLock.hpp"

namespace jw {
namespace {

// Checks an exclusive lock on a directory by taking it in one process and trying it from another.
// This helper makes the attempt in a child process and returns "acquired" or the error text, so
// callers can compare the outcome as a string. The child's lock ends with the child, so a
// successful attempt leaves the directory free for the next step. In each test the temporary
// directory is declared before the locks and therefore outlives them.
std::string TryFromAnotherProcess(const std::filesystem::path& dir) {
    auto child = test::RunInChild([&] {
        auto lock = DataDirectoryLock::Acquire(dir);
        return lock.ok() ? std::string("acquired") : lock.error();
    });
    EXPECT_TRUE(child.exitedNormally);
    return child.output;
}

TEST(DataDirectoryLock, ASecondGameGetsAClearErrorNamingTheDirectory) {
    test::TempDir dir;
    auto lock = DataDirectoryLock::Acquire(dir.path());
    ASSERT_TRUE(lock.ok()) << lock.error();
    EXPECT_TRUE(lock->Held());
    EXPECT_EQ(lock->LockFile(), dir / "jetwash.lock");

    const std::string refusal = TryFromAnotherProcess(dir.path());
    EXPECT_NE(refusal.find("The data directory " + dir.path().string() +
                           " is already in use by another running game"),
              std::string::npos)
        << refusal;
    // The refusal names the holder, which is this test process and not the child that was refused.
    EXPECT_NE(refusal.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << refusal;
}

// Classic fcntl record locks belong to the process and would grant a second request from the same
// one. This test rules out that behaviour.
TEST(DataDirectoryLock, ASecondLockInTheSameProcessIsRefusedToo) {
    test::TempDir dir;
    auto first = DataDirectoryLock::Acquire(dir.path());
    ASSERT_TRUE(first.ok());
    auto second = DataDirectoryLock::Acquire(dir.path());
    EXPECT_FALSE(second.ok());
}

TEST(DataDirectoryLock, ReleasedWhenDestroyed) {
    test::TempDir dir;
    { auto lock = DataDirectoryLock::Acquire(dir.path()); }
    EXPECT_EQ(TryFromAnotherProcess(dir.path()), "acquired");
    auto lock = DataDirectoryLock::Acquire(dir.path());
    ASSERT_TRUE(lock.ok());
    // The object is still in scope at the next attempt, so it is Release() that frees the
    // directory and not the destructor.
    lock->Release();
    EXPECT_FALSE(lock->Held());
    EXPECT_EQ(TryFromAnotherProcess(dir.path()), "acquired");
}

TEST(DataDirectoryLock, MovingKeepsTheLockHeld) {
    test::TempDir dir;
    auto acquired = DataDirectoryLock::Acquire(dir.path());
    ASSERT_TRUE(acquired.ok());
    DataDirectoryLock moved = std::move(acquired).value();
    EXPECT_TRUE(moved.Held());
    EXPECT_NE(TryFromAnotherProcess(dir.path()), "acquired");
    DataDirectoryLock target = std::move(moved);
    // The source must give up the lock on a move. If both objects counted as holders, the end of
    // the first would free a lock the second still relies on.
    EXPECT_FALSE(moved.Held());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_TRUE(target.Held());
    EXPECT_NE(TryFromAnotherProcess(dir.path()), "acquired");
}

TEST(DataDirectoryLock, ReleasedWhenTheHolderIsKilled) {
    test::TempDir dir;
    // The pipe orders the two processes: the parent tries the lock only after the child has
    // reported that it holds it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ::close(ready[0]);
        auto lock = DataDirectoryLock::Acquire(dir.path());
        const char state = lock.ok() ? 'y' : 'n';
        if (::write(ready[1], &state, 1) != 1) ::_exit(1);
        // The child never leaves this block, so no destructor runs and only its death can free the
        // lock. The loop is there because pause() returns after a handled signal.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char state = 0;
    // The parent has closed its own write end, so a child that dies early makes this read return 0
    // and fail instead of blocking for ever.
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(state, 'y');

    auto refused = DataDirectoryLock::Acquire(dir.path());
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("(process " + std::to_string(holder) + ")"), std::string::npos)
        << refused.error();

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // The child has been waited for by now, so its descriptors are closed. Trying right after the
    // kill could still meet the old lock.
    auto lock = DataDirectoryLock::Acquire(dir.path());
    EXPECT_TRUE(lock.ok()) << (lock.ok() ? "" : lock.error());
}

TEST(DataDirectoryLock, AnUncreatableDirectoryIsAnError) {
    test::TempDir dir;
    // A regular file stands where a parent directory is needed, which fails whatever the
    // permissions of the user running the test.
    test::WriteBytes(dir / "file", "x");
    auto lock = DataDirectoryLock::Acquire(dir / "file" / "sub");
    ASSERT_FALSE(lock.ok());
    EXPECT_NE(lock.error().find((dir / "file" / "sub").string()), std::string::npos) << lock.error();
}

}  // namespace
}  // namespace jw
