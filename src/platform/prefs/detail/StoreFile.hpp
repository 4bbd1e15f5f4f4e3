// The saved-progress file format (schema, application id, version) and the three things done to a
// whole file: check it, build a fresh one, restore one from the backup. Private to platform/prefs/.
//
// A store file only ever appears under its real name complete: fresh stores and restored backups
// are prepared under a temporary name, checked, synced and renamed in. So a file under the real
// name that fails a check is damage, never a half-made store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/base/Result.hpp"
#include "platform/prefs/detail/DurableFiles.hpp"
#include "platform/prefs/detail/SqliteDatabase.hpp"

namespace jw::prefs_detail {

inline constexpr int32_t kApplicationId = 0x4A575348;  // "JWSH"
inline constexpr int64_t kSchemaVersion = 1;

// The meta row that says whether the last session closed cleanly: 0 while a session is open. It is
// how a lost -wal file is noticed (see SqlitePreferencesStore.cpp).
inline constexpr const char* kMarkSessionOpenSql = "UPDATE meta SET value = 0 WHERE key = 'clean_shutdown'";
inline constexpr const char* kMarkSessionClosedSql = "UPDATE meta SET value = 1 WHERE key = 'clean_shutdown'";
inline constexpr const char* kReadSessionMarkSql = "SELECT value FROM meta WHERE key = 'clean_shutdown'";

struct Verdict {
    bool healthy = false;
    std::string reason;  // why the file cannot be used, for the log: "not a database", ...
};

struct CheckedFile {
    Verdict verdict;
    std::optional<Database> db;  // open read-write when the file is healthy
};

// Runs the start-up checks (size, header, application id, schema version, tables, quick_check)
// without changing the file. An error means the check itself could not run (I/O, permissions, a
// busy file): that says nothing about the file and must not move it aside.
Result<CheckedFile> CheckStoreFile(const std::filesystem::path& file);

// Builds an empty store under `paths.freshTemp` and renames it to `paths.db`.
Status CreateFreshStore(const StorePaths& paths);

// Copies the backup to `paths.restoreTemp`, checks the copy, marks it cleanly closed and renames it
// to `paths.db`. The verdict is about the backup: unhealthy means nothing was restored.
Result<Verdict> RestoreBackup(const StorePaths& paths);

// Checkpoints the whole write-ahead log into the database file and empties the log.
Status CheckpointTruncate(Database& db);

}  // namespace jw::prefs_detail
