/*
 * Opens a SQLite connection, runs SQL on it and turns failures into text that names the file. Work
 * starts at Database::Open; Prepare then hands out a Statement that finalizes itself, and QueryInt
 * and QueryRows each prepare, step and drop one within the call. The error text and code are read
 * from the connection, not stored, so a caller has to ask for them before its next call on that
 * connection replaces them.
 */
#include "platform/prefs/detail/SqliteDatabase.hpp"

#include <fmt/format.h>

namespace jw::prefs_detail {

namespace {

constexpr int kBusyTimeoutMs = 5000;

}  // namespace

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // Finalizing null does nothing, so an empty target needs no test. The self check above
        // keeps a self-move from finalizing the statement it should keep.
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

void StatementUse::BindText(int index, std::string_view text) {
    // SQLITE_STATIC: the text lives until this use ends, and the destructor drops the binding.
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

Result<Database> Database::Open(const std::filesystem::path& file, int flags) {
    sqlite3* db = nullptr;
    // NOMUTEX leaves the connection without a lock of its own, so two threads must not use it at
    // the same time.
    const int rc = sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle. It holds the message, which is copied
        // before the close frees it; the handle is null only when SQLite could not allocate one.
        std::string why = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return Error{fmt::format("cannot open {}: {}", file.string(), why)};
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return Database(db, file);
}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        Close();
        db_ = std::exchange(other.db_, nullptr);
        path_ = std::move(other.path_);
    }
    return *this;
}

Status Database::Exec(std::string_view sql) {
    // sqlite3_exec needs a terminating zero, which a string_view does not promise.
    const std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return Error{LastErrorText()};
    return Status::Ok();
}

Result<Statement> Database::Prepare(std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    // Compiles only the first statement in `sql`, since no tail pointer is passed. Text with
    // several statements belongs in Exec.
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                           nullptr) != SQLITE_OK)
        return Error{LastErrorText()};
    return Statement(stmt);
}

Result<int64_t> Database::QueryInt(std::string_view sql) {
    auto stmt = Prepare(sql);
    if (!stmt) return Error{stmt.error()};
    const int rc = sqlite3_step(stmt->get());
    if (rc == SQLITE_ROW) return static_cast<int64_t>(sqlite3_column_int64(stmt->get(), 0));
    // SQLite does not count an empty result as a failure, so LastErrorIsDamage stays false for
    // this error.
    if (rc == SQLITE_DONE) return Error{fmt::format("{}: no result from {}", path_.string(), sql)};
    return Error{LastErrorText()};
}

Result<std::vector<std::string>> Database::QueryRows(std::string_view sql) {
    auto stmt = Prepare(sql);
    if (!stmt) return Error{stmt.error()};
    std::vector<std::string> rows;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt->get())) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(stmt->get()); ++c) {
            // NULL and empty text look the same in a row: 1, NULL, 'a' becomes "1||a". A '|'
            // inside a value is not escaped.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt->get(), c));
            if (c > 0) row += '|';
            row += text != nullptr ? text : "";
        }
        rows.push_back(std::move(row));
    }
    // The loop also ends on an error, so rows already read are dropped rather than returned as a
    // complete answer.
    if (rc != SQLITE_DONE) return Error{LastErrorText()};
    return rows;
}

std::string Database::LastErrorText() const {
    if (db_ == nullptr) return fmt::format("{}: not open", path_.string());
    return fmt::format("{}: {} (SQLite code {})", path_.string(), sqlite3_errmsg(db_),
                       sqlite3_extended_errcode(db_));
}

bool Database::LastErrorIsDamage() const {
    // Open turns extended codes on, so the kind of error is in the low byte: SQLITE_CORRUPT_VTAB
    // is 267, and 267 & 0xff gives 11, SQLITE_CORRUPT.
    const int code = LastErrorCode() & 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT;
}

void Database::Close() {
    if (db_ == nullptr) return;
    // Statements are owned by their callers and must be gone by now; close_v2 would otherwise keep
    // the connection alive as a zombie instead of failing.
    sqlite3_close_v2(db_);
    // Clearing the handle makes a second Close, such as the destructor's, do nothing.
    db_ = nullptr;
}

}  // namespace jw::prefs_detail
