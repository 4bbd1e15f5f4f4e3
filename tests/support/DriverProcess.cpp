/*
 * Starts the game binary as a child process with its standard streams on pipes, in two ways. A
 * DriverProcess object keeps the child alive and trades lines with it: Send wraps SendLine, which
 * writes one line and takes the next answer through ReadLine and buffer_. Finish ends the child by
 * closing its input, and the destructor kills one that is still running. Run instead handles a
 * whole run in one call, feeding the input first and then collecting both outputs.
 */
#include "support/DriverProcess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>

namespace jw::test {

namespace {

// The pointers refer into the strings of args, so args must stay alive and unchanged until execv.
// The closing null is how execv finds the end of the list.
std::vector<char*> Argv(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

std::string PathOf(DriverProcess::Binary binary) {
    return binary == DriverProcess::Binary::WithDemo ? JETWASH_DEV_BINARY : JETWASH_BINARY;
}

}  // namespace

// The process id separates test processes running side by side and the counter separates calls
// within one, as in jetwash-review-4242-0. Anything left under that name by an earlier process is
// removed first.
std::filesystem::path FreshTempDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("jetwash-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

DriverProcess::DriverProcess(std::vector<std::string> extraArgs, Binary binary)
    : dataDir_(FreshTempDir("drive")) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> args = {PathOf(binary), "--headless", "--drive", "--data-dir",
                                     dataDir_.string()};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        // Standard error is discarded, so only protocol lines reach the parent.
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        // If the child kept this write end, its own standard input would never reach end of file
        // when the parent closes its side.
        close(in[1]);
        close(out[0]);
        auto argv = Argv(args);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit leaves without running the exit handlers copied
        // from the test process.
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
    // A write to a child that has died then returns an error, which SendLine reports, instead of
    // killing the test process.
    signal(SIGPIPE, SIG_IGN);
}

DriverProcess::~DriverProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (toChild_ >= 0) close(toChild_);
    if (fromChild_ >= 0) close(fromChild_);
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

// One read may bring part of a line or several, so surplus bytes wait in buffer_ for the next
// call. Timeouts and a closed pipe come back as marker texts, not exceptions.
std::string DriverProcess::ReadLine() {
    while (true) {
        if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        pollfd p{fromChild_, POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0) return "<timeout>";
        char buf[65536];
        const ssize_t n = read(fromChild_, buf, sizeof buf);
        if (n <= 0) return "<eof>";
        buffer_.append(buf, static_cast<size_t>(n));
    }
}

std::string DriverProcess::SendLine(const std::string& line) {
    const std::string l = line + "\n";
    if (write(toChild_, l.data(), l.size()) != static_cast<ssize_t>(l.size())) return "<write failed>";
    return ReadLine();
}

nlohmann::json DriverProcess::Send(const nlohmann::json& command) {
    const std::string answer = SendLine(command.dump());
    auto j = nlohmann::json::parse(answer, nullptr, false);
    // Markers such as "<eof>" are not JSON, so they end up here and the caller sees the cause in
    // "error".
    if (j.is_discarded()) return {{"ok", false}, {"error", "unparsable answer: " + answer}};
    return j;
}

int DriverProcess::Finish() {
    close(toChild_);
    toChild_ = -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    // The child is reaped, so the destructor must not signal this id again.
    pid_ = -1;
    // Death by signal is reported the way shells do: SIGKILL, 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

DriverProcess::Outcome DriverProcess::Run(const std::vector<std::string>& extra, const std::string& input,
                                          Binary binary) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> args = {PathOf(binary)};
    args.insert(args.end(), extra.begin(), extra.end());
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(in[1]);
        close(out[0]);
        close(err[0]);
        auto argv = Argv(args);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    signal(SIGPIPE, SIG_IGN);
    if (!input.empty()) (void)!write(in[1], input.data(), input.size());
    close(in[1]);
    // Read both pipes until both close, so neither fills up and blocks the child.
    std::string outText, errText;
    pollfd p[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    char buf[4096];
    while (p[0].fd >= 0 || p[1].fd >= 0) {
        if (poll(p, 2, 120000) <= 0) break;
        for (int i = 0; i < 2; ++i) {
            if (p[i].fd < 0 || p[i].revents == 0) continue;
            const ssize_t n = read(p[i].fd, buf, sizeof buf);
            if (n > 0)
                (i == 0 ? outText : errText).append(buf, static_cast<size_t>(n));
            else
                p[i].fd = -1;
        }
    }
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), outText, errText};
}

}  // namespace jw::test
