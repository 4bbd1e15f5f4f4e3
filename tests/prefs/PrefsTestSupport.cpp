/*
 * Reads, writes and cuts raw files, picks error texts out of the log, and runs a function in a
 * forked child whose returned text comes back through a pipe. RunInChild forks and collects;
 * ChildMain is the child's side and leaves through _exit on each path, so control does not return
 * from it into the copied test. Exit codes 90 and 91 mark a failed drop of root and a failed write
 * to the pipe.
 */
#include "PrefsTestSupport.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "platform/log/Log.hpp"

namespace jw::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "jetwash-prefs-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so pattern must be a writable buffer and holds
    // the real name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    // Readable by others, so a child that dropped root can reach inside.
    fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
}

TempDir::~TempDir() {
    // The error_code overload reports failure through ec instead of throwing out of a destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Truncate(const fs::path& file, uintmax_t size) {
    fs::resize_file(file, size);
}

std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
    // directory_iterator gives no fixed order.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> ErrorsSince(uint64_t mark) {
    std::vector<std::string> out;
    for (const LogLine& line : Log::Since(mark))
        if (line.level == LogLevel::Error) out.push_back(line.text);
    return out;
}

bool IsRoot() {
    return ::geteuid() == 0;
}

namespace {

[[noreturn]] void ChildMain(int writeEnd, const std::function<std::string()>& body, Privileges privileges) {
    if (privileges == Privileges::DropRoot && IsRoot()) {
        // The group goes first: once setuid has given up root, the process may no longer change
        // its group.
        if (::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0) ::_exit(90);
    }
    const std::string text = body();
    size_t sent = 0;
    while (sent < text.size()) {
        // write may take part of the text, so sent moves on by what was accepted.
        const ssize_t n = ::write(writeEnd, text.data() + sent, text.size() - sent);
        if (n <= 0) ::_exit(91);
        sent += static_cast<size_t>(n);
    }
    ::_exit(0);
}

}  // namespace

ChildResult RunInChild(const std::function<std::string()>& body, Privileges privileges) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::close(fds[0]);
        ChildMain(fds[1], body, privileges);
    }
    ::close(fds[1]);
    ChildResult result;
    char buffer[4096];
    ssize_t n = 0;
    // Drain the pipe before waitpid: a child with more text than the pipe holds would block in
    // write while the parent waited for it. End of file arrives because the parent closed its own
    // write end.
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.exitedNormally = WIFEXITED(status);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace jw::test
