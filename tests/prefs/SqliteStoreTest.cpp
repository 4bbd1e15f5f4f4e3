// The SQLite store on disk: persistence, the file's identity, the start-up backup, unclean shutdowns
// and the failures that Open must report rather than paper over.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>

#include "PrefsTestSupport.hpp"
#include "platform/log/Log.hpp"
#include "platform/prefs/SqliteFileTool.hpp"
#include "platform/prefs/SqlitePreferencesStore.hpp"

namespace jw {
namespace {

namespace fs = std::filesystem;
using test::ErrorsSince;
using test::TempDir;

// A failed Open is recorded with EXPECT and answered with null, because the ASSERT macros work
// only in functions that return void. The error text goes into the failure message, so the reason
// for a failed open is shown next to the test that needed it.
std::unique_ptr<SqlitePreferencesStore> OpenOrFail(const fs::path& dir) {
    auto store = SqlitePreferencesStore::Open(dir);
    EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.error());
    return store.ok() ? std::move(store).value() : nullptr;
}

std::string QueryOne(const fs::path& file, std::string_view sql) {
    auto rows = sqlite_tool::Query(file, sql);
    EXPECT_TRUE(rows.ok()) << (rows.ok() ? "" : rows.error());
    return rows.ok() && !rows->empty() ? rows->front() : "<none>";
}

TEST(SqliteStore, ABrandNewPlayerGetsAFreshStoreWithoutAnyError) {
    TempDir dir;
    // The mark is taken before the open, so the check at the end covers everything logged while
    // the store is created.
    const uint64_t mark = Log::Next();
    // Neither "nested" nor "jetwash" exists yet, so Open has to create both levels of the path.
    auto store = OpenOrFail(dir / "nested" / "jetwash");
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->All().empty());
    EXPECT_TRUE(fs::exists(dir / "nested" / "jetwash" / "progress.sqlite3"));
    EXPECT_TRUE(ErrorsSince(mark).empty());
}

// No Flush is called: the end of the inner scope destroys the store, and that alone must leave the
// values on disk for the second open.
TEST(SqliteStore, ValuesSurviveCloseAndReopenWithoutFlush) {
    TempDir dir;
    {
        auto store = OpenOrFail(dir.path());
        store->SetInt("coins", 1234);
        // Negative zero and the smallest denormal are the values a careless conversion loses: the
        // first would come back as plain 0, the second would be rounded down to 0.
        store->SetFloat("speed", -0.0f);
        store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        // Setting and then deleting in the same session checks that the deletion reaches the disk
        // too, not only the value written before it.
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
    }
    auto store = OpenOrFail(dir.path());
    EXPECT_EQ(store->GetInt("coins"), 1234);
    // -0.0f == 0.0f is true, so comparing floats would not notice a lost sign. The bits are
    // compared instead: 0x80000000 is the sign bit alone.
    EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat("speed")), 0x80000000u);
    EXPECT_EQ(store->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_FALSE(store->HasKey("gone"));
}

// Flush is checked from both sides: the -wal must hold the write beforehand and be cut to zero
// bytes afterwards. A checkpoint that merely copies the pages would leave the -wal at its old
// length, so the second size check asks for truncation.
TEST(SqliteStore, FlushLeavesEverythingInTheMainFile) {
    TempDir dir;
    auto store = OpenOrFail(dir.path());
    store->SetInt("coins", 5);
    EXPECT_GT(fs::file_size(dir / "progress.sqlite3-wal"), 0u);
    store->Flush();
    EXPECT_EQ(fs::file_size(dir / "progress.sqlite3-wal"), 0u);
    // A copy of the main file alone, taken while the store is still open, holds the value.
    fs::copy_file(dir / "progress.sqlite3", dir / "copy.sqlite3");
    // The -wal is not copied along, so the 5 can only come from the main file.
    EXPECT_EQ(QueryOne(dir / "copy.sqlite3", "SELECT ivalue FROM prefs WHERE key = 'coins'"), "5");
}

TEST(SqliteStore, TheFileCarriesItsApplicationIdSchemaVersionAndWalMode) {
    TempDir dir;
    { auto store = OpenOrFail(dir.path()); }
    const fs::path file = dir / "progress.sqlite3";
    EXPECT_EQ(QueryOne(file, "PRAGMA application_id"), std::to_string(0x4A575348));  // "JWSH"
    EXPECT_EQ(QueryOne(file, "PRAGMA user_version"), "1");
    // WAL mode is recorded in the database file itself, so a separate connection opened after the
    // store has closed still reports it.
    EXPECT_EQ(QueryOne(file, "PRAGMA journal_mode"), "wal");
    EXPECT_FALSE(fs::exists(dir / "progress.sqlite3-wal"));  // closed cleanly: checkpointed and removed
}

TEST(SqliteStore, FloatsAreStoredAsRealValuesAndHostileKeysAsText) {
    TempDir dir;
    {
        auto store = OpenOrFail(dir.path());
        store->SetFloat("f", 0.1f);
        // Pasted into a statement as it stands, this key would end the string literal and drop the
        // table. It has to arrive as plain data, which the last two queries check: the table still
        // exists and the row is found under the full key.
        store->SetInt("a'; DROP TABLE prefs; --", 1);
    }
    const fs::path file = dir / "progress.sqlite3";
    EXPECT_EQ(QueryOne(file, "SELECT typeof(fvalue) FROM prefs WHERE key = 'f'"), "real");
    // Widening 0.1f to a double gives about 0.10000000149, while the SQL literal is the double
    // nearest to 0.1, so the comparison yields 0. An answer of 1 would mean the value had been
    // rewritten as the decimal 0.1 on its way in.
    EXPECT_EQ(QueryOne(file, "SELECT fvalue = CAST(0.1 AS REAL) FROM prefs WHERE key = 'f'"),
              "0");  // a float
    EXPECT_EQ(QueryOne(file, "SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'"), "1");
    // The doubled quote is SQL's escape for a single one, so this names the same key that was set
    // above.
    EXPECT_EQ(QueryOne(file, "SELECT ivalue FROM prefs WHERE key = 'a''; DROP TABLE prefs; --'"), "1");
}

// The backup is made during Open, before the new session writes anything, so it is one session
// behind: the second start saves "first", and "second" appears in it only after the third start.
TEST(SqliteStore, EachCleanStartWritesABackupOfWhatWasThere) {
    TempDir dir;
    const fs::path backup = dir / "progress.sqlite3.bak";
    {
        auto store = OpenOrFail(dir.path());
        store->SetInt("first", 1);
    }
    {
        auto store = OpenOrFail(dir.path());
        store->SetInt("second", 2);
        // Queried while the second session is open and has already written "second", which must
        // not show up in the backup.
        EXPECT_EQ(QueryOne(backup, "SELECT group_concat(key) FROM prefs"), "first");
    }
    { auto store = OpenOrFail(dir.path()); }
    EXPECT_EQ(QueryOne(backup, "SELECT group_concat(key) FROM prefs ORDER BY key"), "first,second");
    EXPECT_EQ(QueryOne(backup, "PRAGMA application_id"), std::to_string(0x4A575348));
    // The temporary name must be gone once the backup has taken its final one.
    EXPECT_FALSE(fs::exists(dir / "progress.sqlite3.bak.tmp"));
}

TEST(SqliteStore, LeftoversOfAnInterruptedStartAreIgnored) {
    TempDir dir;
    { auto store = OpenOrFail(dir.path()); }
    // The first start left a good main file, so these three files are not needed for anything.
    // Their contents are not databases, so a start that tried to use one of them could not get a
    // store from it.
    test::WriteBytes(dir / "progress.sqlite3.bak.tmp", "half a backup");
    test::WriteBytes(dir / "progress.sqlite3.new", "half a new store");
    test::WriteBytes(dir / "progress.sqlite3.restore", "half a restore");
    const uint64_t mark = Log::Next();
    auto store = OpenOrFail(dir.path());
    EXPECT_TRUE(ErrorsSince(mark).empty());
    EXPECT_FALSE(fs::exists(dir / "progress.sqlite3.bak.tmp"));
    EXPECT_FALSE(fs::exists(dir / "progress.sqlite3.new"));
    EXPECT_FALSE(fs::exists(dir / "progress.sqlite3.restore"));
}

// A process that dies without closing leaves its writes in the -wal; the next start replays them.
TEST(SqliteStore, AnUncleanShutdownLosesNothingThatWasWritten) {
    TempDir dir;
    // The crash needs a process of its own, because _exit would otherwise end the whole test run.
    // The lambda returns only if Open fails, and its error then explains the failed check on the
    // exit.
    auto child = test::RunInChild([&] {
        Log::SetStandardError(false);
        auto store = SqlitePreferencesStore::Open(dir.path());
        if (!store) return store.error();
        store.value()->SetInt("late", 99);
        ::_exit(0);  // dies holding the store: no checkpoint, no close
        return std::string();
    });
    ASSERT_TRUE(child.exitedNormally) << child.output;
    // Proves that the shutdown really was unclean: after a normal close the -wal would be gone and
    // the recovery below would not be tested.
    EXPECT_TRUE(fs::exists(dir / "progress.sqlite3-wal"));
    const uint64_t mark = Log::Next();
    auto store = OpenOrFail(dir.path());
    EXPECT_EQ(store->GetInt("late"), 99);
    EXPECT_TRUE(ErrorsSince(mark).empty());
    EXPECT_TRUE(store->CheckIntegrity().ok());
}

TEST(SqliteStore, AMissingFileWithABackupIsRestoredAndReported) {
    TempDir dir;
    {
        auto store = OpenOrFail(dir.path());
        store->SetInt("coins", 77);
    }
    { auto store = OpenOrFail(dir.path()); }
    // The first start found an empty store, so it is the second start that put coins = 77 into the
    // backup. With the main file removed, the backup is the only place the value can come from.
    fs::remove(dir / "progress.sqlite3");
    const uint64_t mark = Log::Next();
    auto store = OpenOrFail(dir.path());
    EXPECT_EQ(store->GetInt("coins"), 77);
    const auto errors = ErrorsSince(mark);
    // Exactly one error is expected, and ASSERT stops the test here because errors[0] is read
    // next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("is missing"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("restored the backup"), std::string::npos) << errors[0];
}

TEST(SqliteStore, AnOrphanedWalIsKeptAsideNotAppliedToANewFile) {
    TempDir dir;
    // A -wal with no database beside it, filled with one repeated byte. SQLite pairs the two files
    // by name alone, so the stray one has to be moved out of the way of the new store, and it is
    // kept under an "orphaned-" name instead of being deleted.
    test::WriteBytes(dir / "progress.sqlite3-wal", std::string(4096, '\x37'));
    auto store = OpenOrFail(dir.path());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->All().empty());
    EXPECT_EQ(test::FilesStartingWith(dir.path(), "progress.sqlite3.orphaned-").size(), 1u);
    EXPECT_TRUE(store->CheckIntegrity().ok());
}

TEST(SqliteStore, ADataDirectoryThatIsAFileIsAnError) {
    TempDir dir;
    test::WriteBytes(dir / "notadir", "x");
    auto store = SqlitePreferencesStore::Open(dir / "notadir");
    ASSERT_FALSE(store.ok());
    // The message must contain the path, so that the player or a log reader can tell which
    // location is at fault.
    EXPECT_NE(store.error().find((dir / "notadir").string()), std::string::npos) << store.error();
}

// Root may write anything, so these run as an ordinary user in a child process.
TEST(SqliteStore, AReadOnlyFileIsAnErrorNamingIt) {
    TempDir dir;
    { auto store = OpenOrFail(dir.path()); }
    const fs::path file = dir / "progress.sqlite3";
    // The bytes are kept to show that a refused open leaves the file exactly as it was.
    const std::string before = test::ReadBytes(file);
    if (test::IsRoot()) {  // the child's own directory and file, so only the file mode stops it
        ASSERT_EQ(::chown(dir.path().c_str(), test::kUnprivilegedId, test::kUnprivilegedId), 0);
        ASSERT_EQ(::chown(file.c_str(), test::kUnprivilegedId, test::kUnprivilegedId), 0);
    }
    ::chmod(file.c_str(), 0444);
    auto child = test::RunInChild(
        [&] {
            Log::SetStandardError(false);
            auto store = SqlitePreferencesStore::Open(dir.path());
            // If the open succeeds, the output is "opened", which contains neither of the texts
            // looked for below, so the test fails and shows it.
            return store.ok() ? std::string("opened") : store.error();
        },
        test::Privileges::DropRoot);
    EXPECT_NE(child.output.find(file.string()), std::string::npos) << child.output;
    EXPECT_NE(child.output.find("cannot be read and written"), std::string::npos) << child.output;
    EXPECT_EQ(test::ReadBytes(file), before);
    // A file that cannot be written is not a corrupt one, so it must not be set aside under a
    // "damaged" name.
    EXPECT_TRUE(test::FilesStartingWith(dir.path(), "progress.sqlite3.damaged").empty());
}

TEST(SqliteStore, AnUnwritableDirectoryIsAnErrorNamingIt) {
    TempDir dir;
    { auto store = OpenOrFail(dir.path()); }
    // As root the directory stays root's (mode 0755) and the child drops root; otherwise it loses
    // its write bit.
    if (!test::IsRoot()) ::chmod(dir.path().c_str(), 0555);
    auto child = test::RunInChild(
        [&] {
            Log::SetStandardError(false);
            auto store = SqlitePreferencesStore::Open(dir.path());
            return store.ok() ? std::string("opened") : store.error();
        },
        test::Privileges::DropRoot);
    ::chmod(dir.path().c_str(), 0755);
    // The message names the directory and not the database file, since here it is the directory's
    // mode that stops the store.
    EXPECT_NE(child.output.find(dir.path().string()), std::string::npos) << child.output;
    EXPECT_NE(child.output.find("not writable"), std::string::npos) << child.output;
}

}  // namespace
}  // namespace jw
