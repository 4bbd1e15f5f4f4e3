// One running game per data directory: an exclusive lock on `dataDir/jetwash.lock`, held for the
// lifetime of this object. The app takes it before opening the preferences store, so two games
// never write the same saved progress.
//
// NOTE: flock locks belong to the open file, not the process: the kernel drops the lock when the
// holder exits or is killed, and a forked child shares its parent's lock rather than competing for
// it. The file itself stays behind (deleting it would race with the next game taking it).
#pragma once

#include <filesystem>

#include "platform/base/Result.hpp"

namespace jw {

class DataDirectoryLock {
  public:
    // Fails when another running game holds the directory (the message says so and names it), or
    // when the lock file cannot be created.
    static Result<DataDirectoryLock> Acquire(const std::filesystem::path& dataDir);

    DataDirectoryLock(DataDirectoryLock&& other) noexcept;
    DataDirectoryLock& operator=(DataDirectoryLock&& other) noexcept;
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;
    ~DataDirectoryLock() { Release(); }

    bool Held() const { return fd_ >= 0; }
    const std::filesystem::path& LockFile() const { return lockFile_; }
    void Release();

  private:
    DataDirectoryLock(int fd, std::filesystem::path lockFile) : fd_(fd), lockFile_(std::move(lockFile)) {}
    int fd_ = -1;
    std::filesystem::path lockFile_;
};

}  // namespace jw
