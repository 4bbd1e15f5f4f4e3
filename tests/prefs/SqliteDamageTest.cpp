// Damaged, foreign and empty store files, one table row each. Every row must be detected, the file
// kept aside with the bytes it had, the values of the last clean start brought back, and one error
// line logged: never a crash, never a silent reset.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <set>

#include "PrefsTestSupport.hpp"
#include "platform/log/Log.hpp"
#include "platform/prefs/SqliteFileTool.hpp"
#include "platform/prefs/SqlitePreferencesStore.hpp"

namespace jw {
namespace {

namespace fs = std::filesystem;

// The keys alone come to 106890 bytes, over 26 pages of 4096. The cut to 3 pages and the overwrite
// of bytes 20480 to 24575 both need a file this large.
constexpr int kManyKeys = 3000;  // enough pages that a truncation to a few pages cuts into the table

// Selects the phrase that the error line must contain about what was done after the damage was
// found.
enum class Outcome {
    RestoredBackup,   // the file is moved aside and the backup copied in
    KeptTheMainFile,  // the file is consistent but incomplete: a copy kept aside, the file used on
};

// One row of kCases, run as one test: damage acts on the prepared store, then reason and outcome
// are checked against the single error line.
struct DamageCase {
    // Also used as the test's name, so it must be unique and hold just letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    bool manyKeys;
    std::function<void(const fs::path& dir)> damage;  // on a closed store whose backup is current
    // Matched as a substring, so a row may leave the end open: "(failed integrity check" has no
    // closing bracket and accepts whatever detail follows.
    const char* reason;                               // expected in the error line
    Outcome outcome;
};

// Test listings show the case by its name rather than its bytes.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

// The long suffix makes the table grow: keys run from 33 characters for i = 0 to 36 for i = 2999.
std::string KeyN(int i) {
    return "level_" + std::to_string(i) + "_best_time_and_a_long_name";
}

// Keeps the file's length as long as the bytes fit inside it. An offset past the end makes replace
// throw, and bytes reaching past the end would lengthen the file, so callers choose ranges the
// prepared store covers.
void Overwrite(const fs::path& file, uintmax_t offset, const std::string& bytes) {
    std::string all = test::ReadBytes(file);
    all.replace(offset, bytes.size(), bytes);
    test::WriteBytes(file, all);
}

void ReplaceWithDatabase(const fs::path& dir, const std::string& sql) {
    // The old file goes first, so that the SQL builds a new database instead of altering the
    // store's own.
    fs::remove(dir / "progress.sqlite3");
    Status made = sqlite_tool::Execute(dir / "progress.sqlite3", sql);
    ASSERT_TRUE(made.ok()) << made.error();
}

// A session that writes "late" and dies without closing, then loses its -wal.
void DieAfterAWriteAndLoseTheWal(const fs::path& dir) {
    // The child ends through _exit inside the function, so the store's destructor does not run and
    // the write stays in the log. It then sends no text; a failed Open returns its error instead,
    // and the check on output catches that.
    auto child = test::RunInChild([&] {
        Log::SetStandardError(false);
        auto store = SqlitePreferencesStore::Open(dir);
        if (!store) return store.error();
        store.value()->SetInt("late", 99);
        ::_exit(0);
        return std::string();
    });
    ASSERT_TRUE(child.exitedNormally && child.output.empty()) << child.output;
    // remove returns false when there was nothing to delete, so this also proves that the child
    // left a log behind.
    ASSERT_TRUE(fs::remove(dir / "progress.sqlite3-wal"));
}

// Every row starts from the closed store that PrepareStore leaves, with a backup beside it. Rows
// range from files SQLite cannot read to sound databases whose identity, schema or values are not
// the store's.
const DamageCase kCases[] = {
    {"HeaderGarbage", false,
     [](const fs::path& d) { Overwrite(d / "progress.sqlite3", 0, std::string(100, '\xA5')); },
     "(not a database)", Outcome::RestoredBackup},
    {"TruncatedToZeroBytes", false, [](const fs::path& d) { test::Truncate(d / "progress.sqlite3", 0); },
     "(empty file)", Outcome::RestoredBackup},
    {"TruncatedTo100Bytes", false, [](const fs::path& d) { test::Truncate(d / "progress.sqlite3", 100); },
     "(failed integrity check", Outcome::RestoredBackup},
    {"TruncatedToAFewPages", true,
     [](const fs::path& d) { test::Truncate(d / "progress.sqlite3", 3 * 4096); }, "(failed integrity check",
     Outcome::RestoredBackup},
    {"GarbageInsideTheTable", true,
     [](const fs::path& d) { Overwrite(d / "progress.sqlite3", 5 * 4096, std::string(4096, '\x5A')); },
     "(failed integrity check", Outcome::RestoredBackup},
    {"WalDeletedAfterAnUncleanShutdown", false, DieAfterAWriteAndLoseTheWal, "write-ahead log",
     Outcome::KeptTheMainFile},
    {"ForeignApplicationId", false,
     [](const fs::path& d) {
         // 305419896 is 0x12345678, the form the error line uses. The file has tables named prefs
         // and meta and schema version 1, so a check of table names and version alone would let it
         // through.
         ReplaceWithDatabase(d,
                             "PRAGMA application_id = 305419896; PRAGMA user_version = 1;"
                             "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, ivalue, fvalue);"
                             "CREATE TABLE meta (key TEXT PRIMARY KEY, value);");
     },
     "(foreign application id 0x12345678)", Outcome::RestoredBackup},
    {"ForeignSchemaWithoutApplicationId", false,
     [](const fs::path& d) {
         ReplaceWithDatabase(d, "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT);");
     },
     "(foreign application id 0x00000000)", Outcome::RestoredBackup},
    {"NewerSchemaVersion", false,
     [](const fs::path& d) {
         // Only the version number changes; tables and values stay sound, so an integrity check
         // alone would find nothing.
         ASSERT_TRUE(sqlite_tool::Execute(d / "progress.sqlite3", "PRAGMA user_version = 2").ok());
     },
     "(unknown schema version 2: written by a newer Jetwash", Outcome::RestoredBackup},
    {"SchemaVersionZero", false,
     [](const fs::path& d) {
         // 0 is what SQLite reports for a database whose version was not set, yet this file still
         // has the store's tables.
         ASSERT_TRUE(sqlite_tool::Execute(d / "progress.sqlite3", "PRAGMA user_version = 0").ok());
     },
     "(unknown schema version 0)", Outcome::RestoredBackup},
    {"OurIdButNoTables", false,
     [](const fs::path& d) {
         ReplaceWithDatabase(
             d, "PRAGMA application_id = " + std::to_string(0x4A575348) + "; PRAGMA user_version = 1;");
     },
     "(unknown schema (its tables are missing))", Outcome::RestoredBackup},
    {"OtherColumns", false,
     [](const fs::path& d) {
         // The replaced table keeps its name while ivalue is declared TEXT and a column named
         // extra is added, so finding a table called prefs is not enough.
         ASSERT_TRUE(
             sqlite_tool::Execute(d / "progress.sqlite3",
                                  "DROP TABLE prefs; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
                                  "type INTEGER NOT NULL, ivalue TEXT, fvalue, extra) WITHOUT ROWID;")
                 .ok());
     },
     "(unknown schema (table prefs has other columns or constraints))", Outcome::RestoredBackup},
    {"ATriggerThatWipesOnSave", false,
     [](const fs::path& d) {
         // The saved rows are still intact at this point. The trigger would act at the next
         // insert: saving one new key would delete every other row.
         ASSERT_TRUE(sqlite_tool::Execute(d / "progress.sqlite3",
                                          "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN "
                                          "DELETE FROM prefs WHERE key <> NEW.key; END;")
                         .ok());
     },
     "(unknown schema (an extra trigger wipe))", Outcome::RestoredBackup},
    {"AView", false,
     [](const fs::path& d) {
         // A view stores no rows of its own, so the values are untouched and the file is refused
         // for its schema alone.
         ASSERT_TRUE(
             sqlite_tool::Execute(d / "progress.sqlite3", "CREATE VIEW everything AS SELECT * FROM prefs;")
                 .ok());
     },
     "(unknown schema (an extra view everything))", Outcome::RestoredBackup},
    {"AnExtraTableAndIndex", false,
     [](const fs::path& d) {
         // Both objects are extra, but the row expects the error line to name the index.
         ASSERT_TRUE(sqlite_tool::Execute(d / "progress.sqlite3",
                                          "CREATE TABLE notes (n); CREATE INDEX by_value ON prefs (ivalue);")
                         .ok());
     },
     "(unknown schema (an extra index by_value))", Outcome::RestoredBackup},
    {"AnIntWiderThan32Bits", false,
     [](const fs::path& d) {
         // 1099511627776 is 2 to the power of 40, which SQLite stores without complaint. Its low
         // 32 bits are zero, so a plain cut to an int would turn 1234 coins into 0. One row
         // matches the key, hence the count of 1.
         ASSERT_TRUE(sqlite_tool::Execute(d / "progress.sqlite3",
                                          "UPDATE prefs SET ivalue = 1099511627776 WHERE key = 'coins';")
                         .ok());
     },
     "(1 saved value(s) do not fit their type)", Outcome::RestoredBackup},
    {"PlainTextFile", false,
     [](const fs::path& d) { test::WriteBytes(d / "progress.sqlite3", "coins=1234\nspeed=1.5\n"); },
     "(not a database)", Outcome::RestoredBackup},
};

class SqliteDamage : public ::testing::TestWithParam<DamageCase> {
  protected:
    // Writes the values, then closes and opens once more: that clean start writes the backup.
    void PrepareStore(bool manyKeys) {
        {
            // The inner block closes this store before the second one opens on the same directory.
            auto store = Open();
            store->SetInt("coins", 1234);
            store->SetFloat("speed", 1.5f);
            store->SetFloat("negative_zero", -0.0f);
            // With manyKeys false the condition fails at once and no level keys are written.
            for (int i = 0; manyKeys && i < kManyKeys; ++i) store->SetInt(KeyN(i), i);
        }
        { auto store = Open(); }
    }

    std::unique_ptr<SqlitePreferencesStore> Open() {
        auto store = SqlitePreferencesStore::Open(dir_.path());
        EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.error());
        return store.ok() ? std::move(store).value() : nullptr;
    }

    // Holds for both outcomes: these values were in the main file and in the backup before any
    // damage, while "late" was in neither.
    void ExpectTheValuesOfTheLastCleanStart(PreferencesStore& store, bool manyKeys) {
        EXPECT_EQ(store.GetInt("coins"), 1234);
        EXPECT_EQ(store.GetFloat("speed"), 1.5f);
        // -0.0f == 0.0f is true, so an equality check would pass even if the sign had been lost.
        EXPECT_TRUE(std::signbit(store.GetFloat("negative_zero")));
        EXPECT_FALSE(store.HasKey("late"));  // written after the last flush, lost with the -wal
        if (!manyKeys) return;
        // Counting mismatches gives one failure instead of up to 3000.
        int wrong = 0;
        for (int i = 0; i < kManyKeys; ++i) wrong += store.GetInt(KeyN(i)) != i;
        EXPECT_EQ(wrong, 0);
    }

    test::TempDir dir_;
};

// Prepares the store, damages it, and opens it twice: the first open must repair and report, the
// second must find the same values and log no error.
TEST_P(SqliteDamage, IsDetectedKeptAsideAndRepaired) {
    const DamageCase& c = GetParam();
    PrepareStore(c.manyKeys);
    c.damage(dir_.path());
    // A failed ASSERT inside the damage function returns from that function alone, so the test has
    // to stop here itself.
    if (HasFatalFailure()) return;
    const fs::path file = dir_ / "progress.sqlite3";
    // Read before Open, which moves or copies the file and puts a repaired one under the same
    // name.
    const std::string damagedBytes = test::ReadBytes(file);

    const uint64_t mark = Log::Next();
    auto store = Open();
    ASSERT_NE(store, nullptr);
    ExpectTheValuesOfTheLastCleanStart(*store, c.manyKeys);
    EXPECT_TRUE(store->CheckIntegrity().ok());

    // Kept aside under a new name, with the bytes it had.
    std::vector<fs::path> kept;
    for (const fs::path& p : test::FilesStartingWith(dir_.path(), "progress.sqlite3.damaged-"))
        if (p.string().ends_with("-wal") == false && p.string().ends_with("-shm") == false) kept.push_back(p);
    // Must be fatal, because kept[0] is used below.
    ASSERT_EQ(kept.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files, as
    // EXPECT_EQ would.
    EXPECT_TRUE(test::ReadBytes(kept[0]) == damagedBytes) << "the kept file's bytes changed";

    // One error line: which file, why, where it went, what happened next.
    const auto errors = test::ErrorsSince(mark);
    ASSERT_EQ(errors.size(), 1u);
    const std::string& line = errors[0];
    EXPECT_NE(line.find(file.string() + " is damaged"), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_NE(line.find(kept[0].string()), std::string::npos) << line;
    const char* next =
        c.outcome == Outcome::RestoredBackup ? "restored the backup" : "continued with the file";
    EXPECT_NE(line.find(next), std::string::npos) << line;

    // The repair holds: the next start finds nothing wrong.
    store.reset();
    // Taken after the close, so that just the second start is judged.
    const uint64_t again = Log::Next();
    store = Open();
    ASSERT_NE(store, nullptr);
    ExpectTheValuesOfTheLastCleanStart(*store, c.manyKeys);
    EXPECT_TRUE(test::ErrorsSince(again).empty());
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteDamage, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Damage with no usable backup ----------------------------------------------------------

TEST(SqliteDamageWithoutBackup, AnEmptyFileIsKeptAsideAndAFreshStoreStarted) {
    test::TempDir dir;
    // SQLite accepts a zero-byte file as a new database, so the store has to notice this case
    // itself; otherwise lost progress would look like a first start.
    test::WriteBytes(dir / "progress.sqlite3", "");
    const uint64_t mark = Log::Next();
    auto store = SqlitePreferencesStore::Open(dir.path());
    ASSERT_TRUE(store.ok()) << store.error();
    EXPECT_TRUE(store.value()->All().empty());
    EXPECT_EQ(test::FilesStartingWith(dir.path(), "progress.sqlite3.damaged-").size(), 1u);
    const auto errors = test::ErrorsSince(mark);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("(empty file)"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("no usable backup, started a fresh store"), std::string::npos) << errors[0];
}

TEST(SqliteDamageWithoutBackup, ADamagedBackupIsKeptAsideToo) {
    test::TempDir dir;
    test::WriteBytes(dir / "progress.sqlite3", "not a database");
    // Both files are unusable, so the store must come up empty instead of copying bad bytes into
    // place.
    test::WriteBytes(dir / "progress.sqlite3.bak", "not a backup either");
    const uint64_t mark = Log::Next();
    auto store = SqlitePreferencesStore::Open(dir.path());
    ASSERT_TRUE(store.ok()) << store.error();
    EXPECT_TRUE(store.value()->All().empty());
    // This prefix contains ".bak", so the main file's kept copy, which starts with
    // "progress.sqlite3.damaged-", is not counted.
    const auto keptBackups = test::FilesStartingWith(dir.path(), "progress.sqlite3.bak.damaged-");
    ASSERT_EQ(keptBackups.size(), 1u);
    EXPECT_EQ(test::ReadBytes(keptBackups[0]), "not a backup either");
    const auto errors = test::ErrorsSince(mark);
    // Two files were set aside, yet one line has to cover both.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("the backup was unusable too: not a database"), std::string::npos) << errors[0];
}

TEST(SqliteDamageWithoutBackup, TwoDamagedFilesInOneSecondGetDistinctNames) {
    test::TempDir dir;
    // Each pass opens the store and then overwrites its file, so the next open finds the damage:
    // pass 1 sets aside "damage 0", pass 2 "damage 1", and the open after the loop "damage 2".
    for (int i = 0; i < 3; ++i) {
        { auto store = SqlitePreferencesStore::Open(dir.path()); }
        test::WriteBytes(dir / "progress.sqlite3", "damage " + std::to_string(i));
    }
    { auto store = SqlitePreferencesStore::Open(dir.path()); }
    std::set<std::string> contents;
    for (const fs::path& p : test::FilesStartingWith(dir.path(), "progress.sqlite3.damaged-"))
        contents.insert(test::ReadBytes(p));
    // Compares contents because the names are not known beforehand. If two kept files had shared a
    // name, one text would have been overwritten and be missing from the set.
    EXPECT_EQ(contents, (std::set<std::string>{"damage 0", "damage 1", "damage 2"}));
}

}  // namespace
}  // namespace jw
