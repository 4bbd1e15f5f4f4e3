// Thin owners of a SQLite connection and its prepared statements, private to platform/prefs/.
// They keep the error code of the last failure, because the store must tell damage (not a database,
// corrupt) apart from outside failures (I/O, permissions, a busy file), and they handle the two
// pitfalls of the C API: finalize before close, and reset a cached statement after every use.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Result.hpp"

namespace jw::prefs_detail {

class Statement {
  public:
    Statement() = default;
    explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    Statement(Statement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a cached statement and drops its bindings when a call ends, so a key bound without copying
// (SQLITE_STATIC) never outlives the call that bound it, and the next use starts clean.
class StatementUse {
  public:
    explicit StatementUse(const Statement& statement) : stmt_(statement.get()) {}
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    ~StatementUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    sqlite3_stmt* get() const { return stmt_; }
    void BindText(int index, std::string_view text);

  private:
    sqlite3_stmt* stmt_;
};

class Database {
  public:
    // `flags` are sqlite3_open_v2 flags. Sets a busy timeout so a second connection waits briefly.
    static Result<Database> Open(const std::filesystem::path& file, int flags);

    Database(Database&& other) noexcept
        : db_(std::exchange(other.db_, nullptr)), path_(std::move(other.path_)) {}
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { Close(); }

    sqlite3* get() const { return db_; }
    const std::filesystem::path& Path() const { return path_; }

    // Fixed SQL only (schema, pragmas): nothing a caller supplies is ever formatted into it.
    Status Exec(std::string_view sql);
    Result<Statement> Prepare(std::string_view sql);
    // First column of the first row; an error when there is no row.
    Result<int64_t> QueryInt(std::string_view sql);
    // Every row, its columns as text joined by '|'.
    Result<std::vector<std::string>> QueryRows(std::string_view sql);

    // The primary result code (SQLITE_CORRUPT, SQLITE_NOTADB, ...) of the last failed call.
    int LastErrorCode() const { return db_ != nullptr ? sqlite3_errcode(db_) : SQLITE_CANTOPEN; }
    std::string LastErrorText() const;
    // A failure that means the file's contents are bad, not that the outside world failed.
    bool LastErrorIsDamage() const;

    void Close();

  private:
    Database(sqlite3* db, std::filesystem::path path) : db_(db), path_(std::move(path)) {}
    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
};

}  // namespace jw::prefs_detail
