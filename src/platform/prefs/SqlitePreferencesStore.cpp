#include "platform/prefs/SqlitePreferencesStore.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include "platform/log/Log.hpp"
#include "platform/prefs/detail/DurableFiles.hpp"
#include "platform/prefs/detail/SqliteDatabase.hpp"
#include "platform/prefs/detail/StoreFile.hpp"

namespace jw {

namespace fs = std::filesystem;
using prefs_detail::Database;
using prefs_detail::Statement;
using prefs_detail::StatementUse;
using prefs_detail::StorePaths;

namespace {

constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;

constexpr const char* kGetSql = "SELECT type, ivalue, fvalue FROM prefs WHERE key = ?1";
constexpr const char* kSetSql =
    "INSERT OR REPLACE INTO prefs (key, type, ivalue, fvalue) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";
constexpr const char* kAllSql = "SELECT key, type, ivalue, fvalue FROM prefs ORDER BY key";

// ---- Start-up, stage 1: a missing file -------------------------------------------------------

// After damage or a missing file: the backup if it passes the checks, else a fresh store. Returns
// what was done, for the log line. An I/O failure stops here: starting fresh would later overwrite
// a backup that may be fine.
Result<std::string> RestoreOrStartFresh(const StorePaths& paths) {
    std::string note;
    std::error_code ec;
    if (fs::exists(paths.backup, ec)) {
        auto restored = prefs_detail::RestoreBackup(paths);
        if (!restored) return Error{fmt::format("the backup could not be restored: {}", restored.error())};
        if (restored->healthy) return fmt::format("restored the backup {}", paths.backup.string());
        auto kept = prefs_detail::MoveAside(paths.backup, "damaged");
        if (!kept) return Error{kept.error()};
        note = fmt::format(" (the backup was unusable too: {}; kept it as {})", restored->reason,
                           kept->string());
    }
    Status fresh = prefs_detail::CreateFreshStore(paths);
    if (!fresh) return Error{fresh.error()};
    return fmt::format("no usable backup, started a fresh store{}", note);
}

Status PrepareMissingFile(const StorePaths& paths) {
    std::error_code ec;
    if (fs::exists(paths.wal, ec)) {
        // A -wal without its database belongs to no file we could open; applied to a new one it
        // would corrupt it.
        auto kept = prefs_detail::MoveAside(paths.db, "orphaned");
        if (!kept) return Error{kept.error()};
        Log::Warning(fmt::format("Found {} without its database; kept it as {}-wal", paths.wal.string(),
                                 kept->string()));
    }
    if (!fs::exists(paths.backup, ec)) {
        Status fresh = prefs_detail::CreateFreshStore(paths);
        if (fresh) Log::Info(fmt::format("Started a new saved progress file {}", paths.db.string()));
        return fresh;
    }
    auto outcome = RestoreOrStartFresh(paths);
    if (!outcome) return Error{outcome.error()};
    Log::Error(fmt::format("Saved progress file {} is missing but its backup is there; {}", paths.db.string(),
                           *outcome));
    return Status::Ok();
}

// ---- Start-up, stage 2: check, and repair damage ---------------------------------------------

Status HandleDamage(const StorePaths& paths, const std::string& reason) {
    auto kept = prefs_detail::MoveAside(paths.db, "damaged");
    if (!kept)
        return Error{fmt::format("saved progress file {} is damaged ({}) and could not be moved aside: {}",
                                 paths.db.string(), reason, kept.error())};
    auto outcome = RestoreOrStartFresh(paths);
    if (!outcome) {
        Log::Error(fmt::format("Saved progress file {} is damaged ({}); kept it as {}; {}", paths.db.string(),
                               reason, kept->string(), outcome.error()));
        return Error{outcome.error()};
    }
    Log::Error(fmt::format("Saved progress file {} is damaged ({}); kept it as {}; {}", paths.db.string(),
                           reason, kept->string(), *outcome));
    return Status::Ok();
}

struct OpenedFile {
    Database db;
    bool walWasPresent;  // before this process opened the file
};

Result<OpenedFile> OpenHealthyFile(const StorePaths& paths) {
    // Leftovers of a start that was interrupted; they were never under the real name.
    prefs_detail::RemoveWithCompanions(paths.freshTemp);
    prefs_detail::RemoveWithCompanions(paths.restoreTemp);
    std::error_code ec;
    if (!fs::exists(paths.db, ec)) {
        Status prepared = PrepareMissingFile(paths);
        if (!prepared) return Error{prepared.error()};
    }
    // Twice at most: a repaired file is a checked backup or a fresh store, so it must pass.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Status access = prefs_detail::CheckReadWrite(paths.db);
        if (!access) return Error{access.error()};
        const bool walWasPresent = fs::exists(paths.wal, ec);
        auto checked = prefs_detail::CheckStoreFile(paths.db);
        if (!checked) return Error{checked.error()};
        if (checked->verdict.healthy) return OpenedFile{std::move(*checked->db), walWasPresent};
        Status repaired = HandleDamage(paths, checked->verdict.reason);
        if (!repaired) return Error{repaired.error()};
    }
    return Error{
        fmt::format("the repaired saved progress file {} still fails its checks", paths.db.string())};
}

// ---- Start-up, stage 3: the session ----------------------------------------------------------

// The file says a session is open but there is no -wal: the log was deleted after the last
// checkpoint, with whatever was written since. The main file alone is consistent and at least as
// new as the backup (both were brought up to date at that session's start), so it stays in use; a
// copy is kept aside so the set can be rebuilt if the -wal turns up again.
void ReportLostWal(const StorePaths& paths) {
    auto kept = prefs_detail::CopyAside(paths.db, "damaged");
    Log::Error(fmt::format(
        "Saved progress file {} is damaged (its write-ahead log {} is missing after an unclean shutdown: "
        "values saved since the last flush are lost); kept a copy as {}; continued with the file as of the "
        "last flush",
        paths.db.string(), paths.wal.string(),
        kept ? kept->string() : fmt::format("(copy failed: {})", kept.error())));
}

Status WriteBackup(Database& db, const StorePaths& paths) {
    prefs_detail::RemoveWithCompanions(paths.backupTemp);
    auto vacuum = db.Prepare("VACUUM INTO ?1");
    if (!vacuum) return Error{vacuum.error()};
    const std::string target = paths.backupTemp.string();
    {
        StatementUse use(*vacuum);
        use.BindText(1, target);
        if (sqlite3_step(use.get()) != SQLITE_DONE) return Error{db.LastErrorText()};
    }
    Status step = prefs_detail::SyncFile(paths.backupTemp);
    if (step) step = prefs_detail::RenameDurably(paths.backupTemp, paths.backup);
    if (!step) prefs_detail::RemoveWithCompanions(paths.backupTemp);
    return step;
}

Status StartSession(Database& db, const StorePaths& paths, bool walWasPresent) {
    auto mark = db.QueryInt(prefs_detail::kReadSessionMarkSql);
    if (!mark) return Error{mark.error()};
    if (*mark == 0 && !walWasPresent) ReportLostWal(paths);
    if (*mark == 0 && walWasPresent)
        Log::Info(fmt::format(
            "Saved progress file {} was not closed cleanly; recovered it from its write-ahead log",
            paths.db.string()));
    auto mode = db.QueryRows("PRAGMA journal_mode = WAL");
    if (!mode) return Error{mode.error()};
    if (mode->empty() || mode->front() != "wal")
        return Error{fmt::format("{}: cannot use a write-ahead log", paths.db.string())};
    Status step = db.Exec("PRAGMA synchronous = FULL");
    if (step) step = db.Exec(prefs_detail::kMarkSessionOpenSql);
    if (step) step = prefs_detail::CheckpointTruncate(db);
    if (!step) return step;
    Status backup = WriteBackup(db, paths);
    if (!backup)
        Log::Warning(fmt::format("Could not write the backup {}: {}", paths.backup.string(), backup.error()));
    return Status::Ok();
}

}  // namespace

// ---- The open store --------------------------------------------------------------------------

// One write, as kept while it waits to be saved.
struct WriteOp {
    enum class Kind { Set, Delete, DeleteAll };
    Kind kind;
    PrefEntry entry;  // the key (and for Set, the value)
};

struct SqlitePreferencesStore::Impl {
    Impl(StorePaths p, Database d) : paths(std::move(p)), db(std::move(d)) {}

    Status Prepare();
    std::optional<PrefEntry> Read(std::string_view key);
    // Writes the waiting values first, then `op`; on failure keeps `op` with them.
    void Write(const WriteOp& op, std::string_view what);
    bool Apply(const WriteOp& op);
    bool WriteUnsaved();
    void Keep(const WriteOp& op);
    bool Waiting() const { return unsavedDeleteAll || !unsaved.empty(); }
    Status SaveStatus() const;
    void Close();

    std::mutex mutex;  // one connection, cached statements: one caller at a time
    StorePaths paths;
    Database db;
    // Declared after db, so they are finalized before it closes.
    Statement get, set, del, delAll, all;
    bool writeFailing = false;  // a failure was logged and no write has succeeded since
    // Writes that could not be saved yet, by key (nullopt: deleted), and whether a DeleteAll came
    // before them. Reads see them, so the game plays on with its progress intact.
    std::map<std::string, std::optional<PrefEntry>, std::less<>> unsaved;
    bool unsavedDeleteAll = false;
    std::string failure;  // why the last write failed
};

Status SqlitePreferencesStore::Impl::Prepare() {
    for (auto [stmt, sql] : {std::pair{&get, kGetSql}, std::pair{&set, kSetSql}, std::pair{&del, kDeleteSql},
                             std::pair{&delAll, kDeleteAllSql}, std::pair{&all, kAllSql}}) {
        auto prepared = db.Prepare(sql);
        if (!prepared) return Error{prepared.error()};
        *stmt = std::move(prepared).value();
    }
    return Status::Ok();
}

namespace {

uint32_t FloatBits(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float FloatFromBits(uint32_t bits) {
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

float ReadFloat(sqlite3_stmt* stmt, int ivalueColumn, int fvalueColumn) {
    if (sqlite3_column_type(stmt, fvalueColumn) != SQLITE_NULL)
        return static_cast<float>(sqlite3_column_double(stmt, fvalueColumn));
    // A NaN, kept as its bit pattern.
    return FloatFromBits(static_cast<uint32_t>(sqlite3_column_int64(stmt, ivalueColumn)));
}

PrefEntry EntryFrom(sqlite3_stmt* stmt, int typeColumn, std::string key) {
    PrefEntry entry{std::move(key), PrefType::Int, 0, 0.0f};
    if (sqlite3_column_int(stmt, typeColumn) == kTypeFloat) {
        entry.type = PrefType::Float;
        entry.floatValue = ReadFloat(stmt, typeColumn + 1, typeColumn + 2);
    } else {
        // Only 32-bit values are ever written; a wider one is not ours and reads as 0.
        const int64_t v = sqlite3_column_int64(stmt, typeColumn + 1);
        entry.intValue = v >= INT32_MIN && v <= INT32_MAX ? static_cast<int32_t>(v) : 0;
    }
    return entry;
}

void BindValue(sqlite3_stmt* stmt, const PrefEntry& e) {
    if (e.type == PrefType::Int) {
        sqlite3_bind_int(stmt, 2, kTypeInt);
        sqlite3_bind_int64(stmt, 3, e.intValue);
        sqlite3_bind_null(stmt, 4);
    } else if (std::isnan(e.floatValue)) {
        sqlite3_bind_int(stmt, 2, kTypeFloat);
        sqlite3_bind_int64(stmt, 3, FloatBits(e.floatValue));
        sqlite3_bind_null(stmt, 4);
    } else {
        sqlite3_bind_int(stmt, 2, kTypeFloat);
        sqlite3_bind_null(stmt, 3);
        sqlite3_bind_double(stmt, 4, static_cast<double>(e.floatValue));
    }
}

}  // namespace

std::optional<PrefEntry> SqlitePreferencesStore::Impl::Read(std::string_view key) {
    if (auto waiting = unsaved.find(key); waiting != unsaved.end()) return waiting->second;
    if (unsavedDeleteAll) return std::nullopt;
    StatementUse use(get);
    use.BindText(1, key);
    const int rc = sqlite3_step(use.get());
    if (rc == SQLITE_ROW) return EntryFrom(use.get(), 0, {});
    if (rc != SQLITE_DONE)
        Log::Error(fmt::format("Could not read saved value \"{}\": {}", key, db.LastErrorText()));
    return std::nullopt;
}

bool SqlitePreferencesStore::Impl::Apply(const WriteOp& op) {
    Statement& stmt = op.kind == WriteOp::Kind::Set ? set : op.kind == WriteOp::Kind::Delete ? del : delAll;
    StatementUse use(stmt);
    if (op.kind != WriteOp::Kind::DeleteAll) use.BindText(1, op.entry.key);
    if (op.kind == WriteOp::Kind::Set) BindValue(use.get(), op.entry);
    if (sqlite3_step(use.get()) == SQLITE_DONE) return true;
    failure = db.LastErrorText();
    return false;
}

// Every waiting value in one transaction, so they land together or not at all.
bool SqlitePreferencesStore::Impl::WriteUnsaved() {
    if (!Waiting()) return true;
    if (Status begun = db.Exec("BEGIN IMMEDIATE"); !begun) {
        failure = begun.error();
        return false;
    }
    bool ok = !unsavedDeleteAll || Apply({WriteOp::Kind::DeleteAll, {}});
    for (auto it = unsaved.begin(); ok && it != unsaved.end(); ++it)
        ok = it->second ? Apply({WriteOp::Kind::Set, *it->second})
                        : Apply({WriteOp::Kind::Delete, PrefEntry{it->first}});
    if (ok) {
        Status committed = db.Exec("COMMIT");
        if (!committed) failure = committed.error();
        ok = committed.ok();
    }
    if (!ok) {
        // A failed COMMIT may have rolled back already; then this one has nothing to undo.
        (void)db.Exec("ROLLBACK");
        return false;
    }
    Log::Info(fmt::format("Saved progress can be written again: saved {} waiting value(s)",
                          unsaved.size() + (unsavedDeleteAll ? 1 : 0)));
    unsaved.clear();
    unsavedDeleteAll = false;
    return true;
}

void SqlitePreferencesStore::Impl::Keep(const WriteOp& op) {
    if (op.kind == WriteOp::Kind::DeleteAll) {
        unsaved.clear();
        unsavedDeleteAll = true;
        return;
    }
    auto& slot = unsaved[op.entry.key];
    if (op.kind == WriteOp::Kind::Set)
        slot = op.entry;
    else
        slot.reset();
}

void SqlitePreferencesStore::Impl::Write(const WriteOp& op, std::string_view what) {
    if (WriteUnsaved() && Apply(op)) {
        writeFailing = false;
        return;
    }
    Keep(op);
    // A full or failing disk would otherwise log on every frame.
    if (!writeFailing)
        Log::Error(
            fmt::format("Could not {} saved value \"{}\": {} (kept in memory and saved when writing works "
                        "again; further failures are not logged until a write succeeds)",
                        what, op.kind == WriteOp::Kind::DeleteAll ? "(all)" : op.entry.key, failure));
    writeFailing = true;
}

Status SqlitePreferencesStore::Impl::SaveStatus() const {
    if (!Waiting()) return Status::Ok();
    return Error{
        fmt::format("progress cannot be saved right now ({}); {} value(s) are kept and will be "
                    "saved when writing works again",
                    failure, unsaved.size() + (unsavedDeleteAll ? 1 : 0))};
}

void SqlitePreferencesStore::Impl::Close() {
    if (!WriteUnsaved())
        Log::Error(fmt::format("Saved progress file {}: {} value(s) could not be saved before closing: {}",
                               paths.db.string(), unsaved.size() + (unsavedDeleteAll ? 1 : 0), failure));
    get = {}, set = {}, del = {}, delAll = {}, all = {};
    Status closed = db.Exec(prefs_detail::kMarkSessionClosedSql);
    if (closed) closed = prefs_detail::CheckpointTruncate(db);
    if (!closed) {
        // Keep the -wal: without the closed mark, deleting it would look like a lost log next time.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Log::Warning(fmt::format("Saved progress file {} did not close cleanly: {}", paths.db.string(),
                                 closed.error()));
    }
    db.Close();
}

Result<std::unique_ptr<SqlitePreferencesStore>> SqlitePreferencesStore::Open(const fs::path& dataDir) {
    StorePaths paths(dataDir);
    auto failed = [&](const std::string& why) {
        return Error{fmt::format("Cannot open saved progress in {}: {}", dataDir.string(), why)};
    };
    Status writable = prefs_detail::EnsureWritableDirectory(dataDir);
    if (!writable) return failed(writable.error());
    auto opened = OpenHealthyFile(paths);
    if (!opened) return failed(opened.error());
    Status session = StartSession(opened->db, paths, opened->walWasPresent);
    if (!session) return failed(session.error());
    auto impl = std::make_unique<Impl>(std::move(paths), std::move(opened->db));
    Status prepared = impl->Prepare();
    if (!prepared) return failed(prepared.error());
    return std::unique_ptr<SqlitePreferencesStore>(new SqlitePreferencesStore(std::move(impl)));
}

SqlitePreferencesStore::SqlitePreferencesStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SqlitePreferencesStore::~SqlitePreferencesStore() {
    std::lock_guard lock(impl_->mutex);
    impl_->Close();
}

int32_t SqlitePreferencesStore::GetInt(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    auto entry = impl_->Read(key);
    return entry && entry->type == PrefType::Int ? entry->intValue : 0;
}

float SqlitePreferencesStore::GetFloat(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    auto entry = impl_->Read(key);
    return entry && entry->type == PrefType::Float ? entry->floatValue : 0.0f;
}

void SqlitePreferencesStore::SetInt(std::string_view key, int32_t value) {
    std::lock_guard lock(impl_->mutex);
    impl_->Write({WriteOp::Kind::Set, PrefEntry{std::string(key), PrefType::Int, value, 0.0f}}, "save");
}

void SqlitePreferencesStore::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(impl_->mutex);
    impl_->Write({WriteOp::Kind::Set, PrefEntry{std::string(key), PrefType::Float, 0, value}}, "save");
}

bool SqlitePreferencesStore::HasKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    return impl_->Read(key).has_value();
}

void SqlitePreferencesStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    impl_->Write({WriteOp::Kind::Delete, PrefEntry{std::string(key)}}, "delete");
}

void SqlitePreferencesStore::DeleteAll() {
    std::lock_guard lock(impl_->mutex);
    impl_->Write({WriteOp::Kind::DeleteAll, {}}, "delete");
}

void SqlitePreferencesStore::Flush() {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->WriteUnsaved()) {
        Log::Warning(fmt::format("Could not flush saved progress: {}", impl_->failure));
        return;
    }
    Status done = prefs_detail::CheckpointTruncate(impl_->db);
    if (!done) Log::Warning(fmt::format("Could not flush saved progress: {}", done.error()));
}

Status SqlitePreferencesStore::SaveStatus() {
    std::lock_guard lock(impl_->mutex);
    return impl_->SaveStatus();
}

Status SqlitePreferencesStore::RetryUnsaved() {
    std::lock_guard lock(impl_->mutex);
    if (impl_->WriteUnsaved()) impl_->writeFailing = false;
    return impl_->SaveStatus();
}

std::vector<PrefEntry> SqlitePreferencesStore::All() {
    std::lock_guard lock(impl_->mutex);
    std::vector<PrefEntry> out;
    StatementUse use(impl_->all);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(use.get(), 0));
        const int length = sqlite3_column_bytes(use.get(), 0);
        out.push_back(EntryFrom(use.get(), 1, std::string(key != nullptr ? key : "", length)));
    }
    if (rc != SQLITE_DONE)
        Log::Error(fmt::format("Could not list saved values: {}", impl_->db.LastErrorText()));
    if (!impl_->Waiting()) return out;
    // The waiting values over what the file holds, still sorted by key.
    std::map<std::string, PrefEntry> merged;
    if (!impl_->unsavedDeleteAll)
        for (PrefEntry& e : out) merged.emplace(e.key, std::move(e));
    for (const auto& [key, value] : impl_->unsaved) {
        if (value)
            merged.insert_or_assign(key, *value);
        else
            merged.erase(key);
    }
    out.clear();
    for (auto& [key, e] : merged) out.push_back(std::move(e));
    return out;
}

Status SqlitePreferencesStore::CheckIntegrity() {
    std::lock_guard lock(impl_->mutex);
    auto rows = impl_->db.QueryRows("PRAGMA integrity_check");
    if (!rows) return Error{rows.error()};
    if (rows->size() != 1 || rows->front() != "ok")
        return Error{fmt::format("{}: integrity check failed: {}", impl_->paths.db.string(),
                                 rows->empty() ? "no answer" : rows->front())};
    return Status::Ok();
}

const fs::path& SqlitePreferencesStore::FilePath() const {
    return impl_->paths.db;
}

}  // namespace jw
