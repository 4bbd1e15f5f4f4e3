/*
 * Moves, copies, syncs and checks the files of a store so that a finished step survives a power
 * loss. A database and its companion files are treated as one set: they are set aside under one
 * new name or removed together. Contents are synced through the file and names through its
 * directory, so a durable replacement syncs the new file first, then renames it, then syncs the
 * directory. Failures come back as a Status or Result carrying the path and the system's reason,
 * except in RemoveWithCompanions, which drops them.
 */
#include "platform/prefs/detail/DurableFiles.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace jw::prefs_detail {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 3> kCompanions = {"-wal", "-shm", "-journal"};

std::string Errno() {
    return std::strerror(errno);
}

// Closes a descriptor on every path out of a function.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    // Not copyable, since two owners would close the same descriptor number twice.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

// The result is 16 characters (8 for the date, T, 6 for the time, Z), which fits the 32-byte
// buffer with its NUL.
std::string UtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
    return text.data();
}

// Companions count too: a set kept as "orphaned" can be a lone -wal, and rename would silently
// replace it.
bool AnyExists(const fs::path& file) {
    std::error_code ec;
    if (fs::exists(file, ec)) return true;
    for (std::string_view suffix : kCompanions)
        if (fs::exists(Companion(file, suffix), ec)) return true;
    return false;
}

// `<file>.<tag>-<time>`, or with `-1`, `-2`, ... when a kept file of that second is already there.
fs::path FreeAsideName(const fs::path& file, std::string_view tag) {
    const std::string base = fmt::format("{}.{}-{}", file.string(), tag, UtcTimestamp());
    fs::path candidate = base;
    // The time is read once, so only the number changes: with base and base-1 taken, base-2 is
    // returned.
    for (int n = 1; AnyExists(candidate); ++n) candidate = fmt::format("{}-{}", base, n);
    return candidate;
}

// A missing source is success, because a set rarely has every companion and an orphaned -wal has
// no main file.
Status RenameIfPresent(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) == 0 || errno == ENOENT) return Status::Ok();
    return Error{fmt::format("cannot rename {} to {}: {}", from.string(), to.string(), Errno())};
}

}  // namespace

// wal and shm are built from db, so db must be declared before them in the class. The temporary
// names share the store's directory, which keeps each later rename within one directory.
StorePaths::StorePaths(const fs::path& dataDir)
    : dir(dataDir),
      db(dataDir / "progress.sqlite3"),
      wal(Companion(db, "-wal")),
      shm(Companion(db, "-shm")),
      backup(dataDir / "progress.sqlite3.bak"),
      backupTemp(dataDir / "progress.sqlite3.bak.tmp"),
      freshTemp(dataDir / "progress.sqlite3.new"),
      restoreTemp(dataDir / "progress.sqlite3.restore") {}

fs::path Companion(const fs::path& file, std::string_view suffix) {
    return fs::path(file.string() + std::string(suffix));
}

Status SyncFile(const fs::path& file) {
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return Error{fmt::format("cannot open {} to sync it: {}", file.string(), Errno())};
    if (::fsync(fd.get()) != 0) return Error{fmt::format("cannot sync {}: {}", file.string(), Errno())};
    return Status::Ok();
}

Status SyncDirectory(const fs::path& dir) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return Error{fmt::format("cannot open directory {}: {}", dir.string(), Errno())};
    if (::fsync(fd.get()) != 0)
        return Error{fmt::format("cannot sync directory {}: {}", dir.string(), Errno())};
    return Status::Ok();
}

// Syncs the contents only; a newly created name also needs SyncDirectory, as in CopyAside.
Status CopyFileDurably(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return Error{fmt::format("cannot copy {} to {}: {}", from.string(), to.string(), ec.message())};
    return SyncFile(to);
}

// Replaces an existing target in one step, and unlike RenameIfPresent fails when the source is
// missing. An error from the directory sync comes after the rename has already happened.
Status RenameDurably(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        return Error{fmt::format("cannot rename {} to {}: {}", from.string(), to.string(), Errno())};
    return SyncDirectory(to.parent_path());
}

Result<fs::path> MoveAside(const fs::path& file, std::string_view tag) {
    const fs::path aside = FreeAsideName(file, tag);
    for (std::string_view suffix : kCompanions) {
        Status moved = RenameIfPresent(Companion(file, suffix), Companion(aside, suffix));
        if (!moved) return Error{moved.error()};
    }
    // The main file goes last, so a companion that cannot be moved leaves it under its own name.
    Status moved = RenameIfPresent(file, aside);
    if (!moved) return Error{moved.error()};
    Status synced = SyncDirectory(file.parent_path());
    if (!synced) return Error{synced.error()};
    return aside;
}

// Copies the main file alone and leaves the original in use.
Result<fs::path> CopyAside(const fs::path& file, std::string_view tag) {
    const fs::path aside = FreeAsideName(file, tag);
    Status copied = CopyFileDurably(file, aside);
    if (!copied) return Error{copied.error()};
    Status synced = SyncDirectory(file.parent_path());
    if (!synced) return Error{synced.error()};
    return aside;
}

void RemoveWithCompanions(const fs::path& file) {
    std::error_code ec;
    for (std::string_view suffix : kCompanions) fs::remove(Companion(file, suffix), ec);
    fs::remove(file, ec);
}

Result<bool> HasSqliteHeader(const fs::path& file) {
    static constexpr char kHeader[16] = "SQLite format 3";  // with its terminating NUL: 16 bytes
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return Error{fmt::format("cannot read {}: {}", file.string(), Errno())};
    std::array<char, sizeof kHeader> bytes{};
    const ssize_t got = ::pread(fd.get(), bytes.data(), bytes.size(), 0);
    if (got < 0) return Error{fmt::format("cannot read {}: {}", file.string(), Errno())};
    // A file shorter than 16 bytes, even an empty one, gives false rather than an error; errors
    // are kept for failed opens and reads.
    return got == static_cast<ssize_t>(bytes.size()) &&
           std::memcmp(bytes.data(), kHeader, sizeof kHeader) == 0;
}

Status EnsureWritableDirectory(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return Error{fmt::format("cannot create the data directory {}: {}", dir.string(), ec.message())};
    if (!fs::is_directory(dir, ec))
        return Error{fmt::format("the data directory {} is not a directory", dir.string())};
    // AT_EACCESS: the effective ids decide, as they will for the files SQLite creates.
    if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return Error{fmt::format("the data directory {} is not writable: {}", dir.string(), Errno())};
    return Status::Ok();
}

// OpenHealthyFile calls this before checking the contents, so a permission problem ends the start
// with an error instead of being handled as damage. A missing file fails here too.
Status CheckReadWrite(const fs::path& file) {
    if (::faccessat(AT_FDCWD, file.c_str(), R_OK | W_OK, AT_EACCESS) != 0)
        return Error{
            fmt::format("the saved progress file {} cannot be read and written: {}", file.string(), Errno())};
    return Status::Ok();
}

}  // namespace jw::prefs_detail
