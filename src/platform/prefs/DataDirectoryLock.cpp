/*
 * Acquire creates the directory, opens the lock file and tries for an exclusive flock without
 * waiting. If it wins, its process id goes into the file and the descriptor moves into the
 * returned object; if it loses, it reads the id left there to word the error. From then on the
 * descriptor is the lock: moving hands it over, and Release closes it.
 */
#include "platform/prefs/DataDirectoryLock.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace jw {

namespace fs = std::filesystem;

namespace {

// The holder writes its process id into the file, so the refusal can say who holds it.
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    // An empty file or a failed read gives an empty string, and Acquire then leaves the process
    // out of its message.
    if (got <= 0) return {};
    std::string pid(text, static_cast<size_t>(got));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid;
}

// Called only once the lock is held. The file is emptied first because a shorter id would leave
// the old tail behind: "678\n" over "12345\n" would read "678\n5\n".
void WriteHolder(int fd) {
    const std::string pid = fmt::format("{}\n", ::getpid());
    // Only informative: a failure here does not weaken the lock.
    if (::ftruncate(fd, 0) != 0) return;
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
}

int LockNoWait(int fd) {
    int rc = 0;
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of blocking start-up; only a
    // call interrupted by a signal is repeated.
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    return rc;
}

}  // namespace

Result<DataDirectoryLock> DataDirectoryLock::Acquire(const fs::path& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec)
        return Error{fmt::format("Cannot create the data directory {}: {}", dataDir.string(), ec.message())};
    fs::path lockFile = dataDir / "jetwash.lock";
    // No O_TRUNC: the lock isn't held yet, so truncating here would wipe the running holder's id.
    // O_CLOEXEC keeps an exec'd program from inheriting the descriptor and holding the lock on.
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return Error{
            fmt::format("Cannot open the lock file {}: {}", lockFile.string(), std::strerror(errno))};
    if (LockNoWait(fd) != 0) {
        // Saved first, since the read and the close below may overwrite errno.
        const int err = errno;
        const std::string holder = HolderOf(fd);
        ::close(fd);
        if (err == EWOULDBLOCK)
            return Error{
                fmt::format("The data directory {} is already in use by another running game{}; close "
                            "that game or start this one with another --data-dir",
                            dataDir.string(), holder.empty() ? "" : fmt::format(" (process {})", holder))};
        return Error{fmt::format("Cannot lock {}: {}", lockFile.string(), std::strerror(err))};
    }
    WriteHolder(fd);
    return DataDirectoryLock(fd, std::move(lockFile));
}

DataDirectoryLock::DataDirectoryLock(DataDirectoryLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), lockFile_(std::move(other.lockFile_)) {}

DataDirectoryLock& DataDirectoryLock::operator=(DataDirectoryLock&& other) noexcept {
    if (this != &other) {
        // Drops this object's own lock before taking the other's; overwriting fd_ would leave the
        // old descriptor open and its directory locked.
        Release();
        fd_ = std::exchange(other.fd_, -1);
        lockFile_ = std::move(other.lockFile_);
    }
    return *this;
}

void DataDirectoryLock::Release() {
    if (fd_ < 0) return;
    // Closing drops the flock; the pid inside goes stale, which is harmless.
    ::close(fd_);
    // Makes a second Release, such as the destructor's after an explicit call, do nothing.
    fd_ = -1;
}

}  // namespace jw
