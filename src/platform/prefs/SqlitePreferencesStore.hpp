// The preferences store the game ships with: one SQLite file, `progress.sqlite3`, in the data
// directory.
//
// Durability: WAL journal with synchronous=FULL, one autocommit statement per set or delete, so a
// call that has returned with SaveStatus() ok survives a crash or a power loss. Flush() checkpoints
// the log into the main file; closing does too. A write that fails (a full disk) is kept in memory,
// read back from there, and written, with every other waiting one in one transaction, by the next
// write, Flush() or RetryUnsaved().
//
// Damage: at Open the file is checked (header, application id, schema version, quick_check). A file
// that fails is never used and never overwritten: it is moved aside as
// `progress.sqlite3.damaged-<UTC time>[-N]` with its -wal/-shm, and the backup
// `progress.sqlite3.bak` (written at every start that passed the checks) is restored, or a fresh
// store started when there is no usable backup. One error line in the log says which file, why,
// where it was kept, and what happened next. See README.md beside this file.
//
// NOTE: one store per data directory and process. Another running game is kept out by
// DataDirectoryLock, which the app takes before opening the store.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/base/Result.hpp"
#include "platform/prefs/PreferencesStore.hpp"

namespace jw {

class SqlitePreferencesStore final : public PreferencesStore {
  public:
    // Opens (creating if needed) `dataDir/progress.sqlite3`. Fails, with the path and the reason,
    // only when the directory or the file cannot be written or the disk fails; damage is repaired
    // as described above and is not an error.
    static Result<std::unique_ptr<SqlitePreferencesStore>> Open(const std::filesystem::path& dataDir);

    ~SqlitePreferencesStore() override;
    SqlitePreferencesStore(const SqlitePreferencesStore&) = delete;
    SqlitePreferencesStore& operator=(const SqlitePreferencesStore&) = delete;

    int32_t GetInt(std::string_view key) override;
    float GetFloat(std::string_view key) override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Flush() override;
    std::vector<PrefEntry> All() override;
    Status SaveStatus() override;
    Status RetryUnsaved() override;

    // The full `PRAGMA integrity_check` of the open file (slower than the quick check at Open).
    Status CheckIntegrity();
    const std::filesystem::path& FilePath() const;

    struct Impl;

  private:
    explicit SqlitePreferencesStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace jw
