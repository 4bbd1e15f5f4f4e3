#include "platform/prefs/detail/StoreFile.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace jw::prefs_detail {

namespace fs = std::filesystem;

namespace {

// fvalue has no declared type on purpose: a REAL column stores a float with no fraction as an
// integer, which turns -0.0 into 0. Without a type the 8-byte IEEE double is kept as given, and every
// 32-bit float converts to a double and back exactly. SQLite has no NaN (it stores NULL), so a NaN's
// bit pattern goes in ivalue instead.
constexpr const char* kCreatePrefsSql = R"sql(CREATE TABLE prefs (
    key TEXT PRIMARY KEY NOT NULL,
    type INTEGER NOT NULL CHECK (type IN (0, 1)),
    ivalue INTEGER,
    fvalue
) WITHOUT ROWID)sql";
constexpr const char* kCreateMetaSql =
    "CREATE TABLE meta (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kCreateSql = R"sql(
PRAGMA journal_mode = WAL;
PRAGMA application_id = {};
PRAGMA user_version = {};
BEGIN;
{};
{};
INSERT INTO meta VALUES ('clean_shutdown', 1);
COMMIT;
)sql";

// Every object in the file, as "type name|sql". SQLite keeps each CREATE statement's text as it was
// given, so a file made by this store lists exactly these two rows: a changed column, a trigger, a
// view or an index shows up as a difference.
// Rows this store could not have written: an int wider than 32 bits or not an integer, a float that
// is neither a real nor a NaN's bit pattern.
constexpr const char* kCountMisfitValuesSql = R"sql(SELECT count(*) FROM prefs WHERE NOT (
    (type = 0 AND typeof(ivalue) = 'integer' AND ivalue BETWEEN -2147483648 AND 2147483647
        AND fvalue IS NULL)
    OR (type = 1 AND typeof(fvalue) = 'real' AND ivalue IS NULL)
    OR (type = 1 AND fvalue IS NULL AND typeof(ivalue) = 'integer' AND ivalue BETWEEN 0 AND 4294967295)))sql";

constexpr const char* kListSchemaSql = "SELECT type || ' ' || name, sql FROM sqlite_schema ORDER BY 1";

Verdict Damaged(std::string reason) {
    return Verdict{false, std::move(reason)};
}

// A failed query during the checks: damage if SQLite blamed the file's contents, else an error.
Result<Verdict> FailureOf(const Database& db, const std::string& error) {
    if (!db.LastErrorIsDamage()) return Error{error};
    if ((db.LastErrorCode() & 0xff) == SQLITE_NOTADB) return Damaged("not a database");
    return Damaged(fmt::format("failed integrity check ({})", sqlite3_errmsg(db.get())));
}

// The file's objects against the two tables this store makes, with the first difference named.
Verdict CompareSchema(const std::vector<std::string>& objects) {
    const std::vector<std::string> expected = {fmt::format("table meta|{}", kCreateMetaSql),
                                               fmt::format("table prefs|{}", kCreatePrefsSql)};
    const auto nameOf = [](const std::string& row) { return row.substr(0, row.find('|')); };
    for (const std::string& row : objects) {
        const std::string name = nameOf(row);
        const bool known = name == "table meta" || name == "table prefs";
        if (!known) return Damaged(fmt::format("unknown schema (an extra {})", name));
        if (std::find(expected.begin(), expected.end(), row) == expected.end())
            return Damaged(fmt::format("unknown schema ({} has other columns or constraints)", name));
    }
    if (objects.size() != expected.size()) return Damaged("unknown schema (its tables are missing)");
    return Verdict{true, {}};
}

Result<Verdict> InspectSchema(Database& db) {
    auto appId = db.QueryInt("PRAGMA application_id");
    if (!appId) return FailureOf(db, appId.error());
    if (*appId != kApplicationId)
        return Damaged(fmt::format("foreign application id 0x{:08x}", static_cast<uint32_t>(*appId)));
    auto version = db.QueryInt("PRAGMA user_version");
    if (!version) return FailureOf(db, version.error());
    if (*version > kSchemaVersion)
        return Damaged(
            fmt::format("unknown schema version {}: written by a newer Jetwash (this one knows {})", *version,
                        kSchemaVersion));
    if (*version != kSchemaVersion) return Damaged(fmt::format("unknown schema version {}", *version));
    auto objects = db.QueryRows(kListSchemaSql);
    if (!objects) return FailureOf(db, objects.error());
    return CompareSchema(*objects);
}

Result<Verdict> Inspect(Database& db) {
    auto schema = InspectSchema(db);
    if (!schema || !schema->healthy) return schema;
    auto check = db.QueryRows("PRAGMA quick_check");
    if (!check) return FailureOf(db, check.error());
    if (check->size() != 1 || check->front() != "ok")
        return Damaged(
            fmt::format("failed integrity check ({})", check->empty() ? "no answer" : check->front()));
    auto misfits = db.QueryInt(kCountMisfitValuesSql);
    if (!misfits) return FailureOf(db, misfits.error());
    if (*misfits != 0) return Damaged(fmt::format("{} saved value(s) do not fit their type", *misfits));
    auto mark = db.QueryRows(kReadSessionMarkSql);
    if (!mark) return FailureOf(db, mark.error());
    if (mark->size() != 1) return Damaged("unknown schema (its session mark is missing)");
    return Verdict{true, {}};
}

}  // namespace

Result<CheckedFile> CheckStoreFile(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) return Error{fmt::format("cannot read {}: {}", file.string(), ec.message())};
    if (size == 0) return CheckedFile{Damaged("empty file"), std::nullopt};
    auto header = HasSqliteHeader(file);
    if (!header) return Error{header.error()};
    if (!*header) return CheckedFile{Damaged("not a database"), std::nullopt};

    auto db = Database::Open(file, SQLITE_OPEN_READWRITE);
    if (!db) return Error{db.error()};
    if (sqlite3_db_readonly(db->get(), "main") == 1)
        return Error{fmt::format("the saved progress file {} is read-only", file.string())};
    // The checks only read. A damaged file must leave with the bytes it came with, so closing this
    // connection must not checkpoint a -wal into it.
    sqlite3_db_config(db->get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    auto verdict = Inspect(*db);
    if (!verdict) return Error{verdict.error()};
    if (!verdict->healthy) return CheckedFile{*verdict, std::nullopt};
    sqlite3_db_config(db->get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return CheckedFile{*verdict, std::move(db).value()};
}

Status CheckpointTruncate(Database& db) {
    auto rows = db.QueryRows("PRAGMA wal_checkpoint(TRUNCATE)");
    if (!rows) return Error{rows.error()};
    // One row "busy|log frames|checkpointed frames"; busy means another connection held it back.
    if (rows->empty() || rows->front().rfind("0|", 0) != 0)
        return Error{fmt::format("{}: checkpoint did not complete ({})", db.Path().string(),
                                 rows->empty() ? "" : rows->front())};
    return Status::Ok();
}

Status CreateFreshStore(const StorePaths& paths) {
    RemoveWithCompanions(paths.freshTemp);
    auto db = Database::Open(paths.freshTemp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db) return Error{db.error()};
    Status built =
        db->Exec(fmt::format(kCreateSql, kApplicationId, kSchemaVersion, kCreatePrefsSql, kCreateMetaSql));
    if (built) built = db->Exec("PRAGMA synchronous = FULL");
    if (built) built = CheckpointTruncate(*db);
    db->Close();
    if (built) built = SyncFile(paths.freshTemp);
    if (built) built = RenameDurably(paths.freshTemp, paths.db);
    if (!built) {
        RemoveWithCompanions(paths.freshTemp);
        return Error{
            fmt::format("cannot create a new saved progress file {}: {}", paths.db.string(), built.error())};
    }
    return Status::Ok();
}

Result<Verdict> RestoreBackup(const StorePaths& paths) {
    RemoveWithCompanions(paths.restoreTemp);
    Status step = CopyFileDurably(paths.backup, paths.restoreTemp);
    if (!step) return Error{step.error()};
    auto checked = CheckStoreFile(paths.restoreTemp);
    if (!checked || !checked->verdict.healthy) {
        RemoveWithCompanions(paths.restoreTemp);
        if (!checked) return Error{checked.error()};
        return checked->verdict;
    }
    Database& db = *checked->db;
    // The backup was taken while its session was open, so it carries that session's open mark; the
    // restored file has no -wal to lose and must not look like it lost one.
    step = db.Exec("PRAGMA journal_mode = WAL");
    if (step) step = db.Exec(kMarkSessionClosedSql);
    if (step) step = CheckpointTruncate(db);
    db.Close();
    if (step) step = SyncFile(paths.restoreTemp);
    if (step) step = RenameDurably(paths.restoreTemp, paths.db);
    if (!step) {
        RemoveWithCompanions(paths.restoreTemp);
        return Error{step.error()};
    }
    return checked->verdict;
}

}  // namespace jw::prefs_detail
