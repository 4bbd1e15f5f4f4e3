// The files of the saved-progress store and the durable file operations it needs: fsync of files and
// directories, copy and rename that survive a power loss, and moving a damaged file aside under a
// name that nothing else uses. Private to platform/prefs/.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/Result.hpp"

namespace jw::prefs_detail {

struct StorePaths {
    explicit StorePaths(const std::filesystem::path& dataDir);

    std::filesystem::path dir;
    std::filesystem::path db;           // progress.sqlite3
    std::filesystem::path wal;          // progress.sqlite3-wal
    std::filesystem::path shm;          // progress.sqlite3-shm
    std::filesystem::path backup;       // progress.sqlite3.bak
    std::filesystem::path backupTemp;   // progress.sqlite3.bak.tmp, renamed over the backup when complete
    std::filesystem::path freshTemp;    // progress.sqlite3.new, a new store built here, then renamed in
    std::filesystem::path restoreTemp;  // progress.sqlite3.restore, the backup copied and checked here
};

// `file` followed by SQLite's companion suffix ("-wal", "-shm", "-journal").
std::filesystem::path Companion(const std::filesystem::path& file, std::string_view suffix);

Status SyncFile(const std::filesystem::path& file);
Status SyncDirectory(const std::filesystem::path& dir);
// Copies `from` to `to` (replacing it) and fsyncs the copy. Does not sync the directory.
Status CopyFileDurably(const std::filesystem::path& from, const std::filesystem::path& to);
// Renames, then fsyncs the directory so the new name survives a power loss.
Status RenameDurably(const std::filesystem::path& from, const std::filesystem::path& to);

// Moves `file` and its -wal, -shm and -journal companions to `<file>.<tag>-<UTC time>[-N]` (companions
// keep their suffix after that name, so SQLite can open the kept set as it was). The companions move
// first: a stray -wal must never meet a different main file. Returns the new name of `file`.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view tag);
// Same naming, but copies `file` alone and leaves it in place.
Result<std::filesystem::path> CopyAside(const std::filesystem::path& file, std::string_view tag);

// Removes `file` and its companions if present (leftovers of an interrupted step).
void RemoveWithCompanions(const std::filesystem::path& file);

// True when the file starts with SQLite's 16-byte header string.
Result<bool> HasSqliteHeader(const std::filesystem::path& file);

// Checks that `dir` exists (creating it) and that this process may create files in it.
Status EnsureWritableDirectory(const std::filesystem::path& dir);
// Checks that an existing file may be read and written by this process.
Status CheckReadWrite(const std::filesystem::path& file);

}  // namespace jw::prefs_detail
