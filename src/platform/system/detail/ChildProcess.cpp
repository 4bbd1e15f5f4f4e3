/*
 * Starts programs directly from an argument list and collects their exit status. Start and Run
 * share Spawn, which cuts the child off from the game's standard streams and other open files;
 * Start then leaves the waiting to a detached thread, while Run blocks in WaitFor and returns the
 * status.
 */
#include "platform/system/detail/ChildProcess.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

// POSIX leaves this declaration to the program; it passes the game's environment on to the child.
extern char** environ;

namespace jw::detail {

namespace {

// posix_spawn's C structures, released on every path out.
class SpawnSetup {
  public:
    SpawnSetup() {
        ok_ = posix_spawn_file_actions_init(&actions_) == 0;
        if (!ok_) return;
        // Each step runs only while ok_ still holds, so one failure marks the whole setup
        // unusable.
        for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            ok_ = ok_ && posix_spawn_file_actions_addopen(&actions_, fd, "/dev/null",
                                                          fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0) == 0;
        // Lock files and databases must not stay open in a browser that outlives the game.
        ok_ = ok_ && posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1) == 0;
    }
    ~SpawnSetup() { posix_spawn_file_actions_destroy(&actions_); }
    // The structure owns memory that the destructor releases, so a copy would release it twice.
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    bool ok() const { return ok_; }
    const posix_spawn_file_actions_t* actions() const { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_{};
    bool ok_ = false;
};

Result<pid_t> Spawn(const std::vector<std::string>& argv) {
    if (argv.empty() || argv.front().empty()) return Error{"no program to start"};
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow from argv, which must stay unchanged until the spawn call. The cast only
    // suits the C signature; the strings are not written to.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The argument array must end in a null pointer.
    args.push_back(nullptr);
    SpawnSetup setup;
    if (!setup.ok()) return Error{fmt::format("cannot prepare to start '{}'", argv.front())};
    pid_t pid = 0;
    // The program is looked up in PATH. Failure comes back as the return value and not in errno.
    const int rc = posix_spawnp(&pid, args[0], setup.actions(), nullptr, args.data(), environ);
    if (rc != 0) return Error{fmt::format("cannot start '{}': {}", argv.front(), std::strerror(rc))};
    return pid;
}

int WaitFor(pid_t pid) {
    int status = 0;
    // A signal may interrupt the wait, which is then simply repeated.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // Follows the shell's habit: a child killed by signal 9 gives 137.
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

Status ChildProcess::Start(const std::vector<std::string>& argv) {
    auto pid = Spawn(argv);
    if (!pid) return Error{pid.error()};
    // Someone has to wait for the child, or it would stay a zombie after it ends.
    std::thread([p = pid.value()] { WaitFor(p); }).detach();
    return {};
}

Result<int> ChildProcess::Run(const std::vector<std::string>& argv) {
    auto pid = Spawn(argv);
    if (!pid) return Error{pid.error()};
    const int status = WaitFor(pid.value());
    // Exit statuses are never negative, so a negative value means the wait itself failed. A
    // nonzero exit is returned as a value, not as an Error.
    if (status < 0) return Error{fmt::format("lost track of '{}': {}", argv.front(), std::strerror(errno))};
    return status;
}

}  // namespace jw::detail
