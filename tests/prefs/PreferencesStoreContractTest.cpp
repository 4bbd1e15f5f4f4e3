// The PreferencesStore contract, run against both implementations: the memory store the unit tests
// use and the SQLite store the game ships with must behave the same.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>

#include "PrefsTestSupport.hpp"
#include "platform/log/Log.hpp"
#include "platform/prefs/MemoryPreferencesStore.hpp"
#include "platform/prefs/SqlitePreferencesStore.hpp"

namespace jw {
namespace {

// Runs one set of typed tests against two preference stores, so that code tested on the memory
// store can rely on the same behaviour from the SQLite one. A maker type builds each store, the
// fixture makes a fresh one in SetUp, and the tests reach it only through the PreferencesStore
// interface. They write `this->store()` because the fixture is a template and its members are not
// found by plain name. The tests at the end cover the process-wide current store, including what
// happens when none is set.
struct MemoryStoreMaker {
    std::unique_ptr<PreferencesStore> Make() { return std::make_unique<MemoryPreferencesStore>(); }
};

// The maker owns the directory, so the database files exist for as long as the maker does.
struct SqliteStoreMaker {
    test::TempDir dir;
    std::unique_ptr<PreferencesStore> Make() {
        auto store = SqlitePreferencesStore::Open(dir.path());
        EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.error());
        // A failed open is reported above and then handed on as null, which SetUp turns into a
        // fatal failure.
        return store.ok() ? std::unique_ptr<PreferencesStore>(std::move(store).value()) : nullptr;
    }
};

template <typename Maker>
class PreferencesStoreContract : public ::testing::Test {
  protected:
    void SetUp() override {
        store_ = maker_.Make();
        // GoogleTest skips the test body after a fatal failure in SetUp, so store() never
        // dereferences null there.
        ASSERT_NE(store_, nullptr);
    }
    PreferencesStore& store() { return *store_; }

    // Members are destroyed in reverse order: store_ closes its database first, and only then does
    // the maker remove the directory. Swapping these two lines would delete the files under an
    // open store.
    Maker maker_;
    std::unique_ptr<PreferencesStore> store_;
};

using Makers = ::testing::Types<MemoryStoreMaker, SqliteStoreMaker>;
class MakerNames {
  public:
    template <typename T>
    static std::string GetName(int) {
        // Every type other than the memory maker is called Sqlite, so a third maker needs a branch
        // of its own here.
        return std::is_same_v<T, MemoryStoreMaker> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(PreferencesStoreContract, Makers, MakerNames);

TYPED_TEST(PreferencesStoreContract, AbsentKeysReadZero) {
    EXPECT_EQ(this->store().GetInt("nothing"), 0);
    EXPECT_EQ(this->store().GetFloat("nothing"), 0.0f);
    EXPECT_FALSE(this->store().HasKey("nothing"));
    // An empty listing also shows that reading or asking for a key does not create it.
    EXPECT_TRUE(this->store().All().empty());
}

TYPED_TEST(PreferencesStoreContract, IntsRoundTripAcrossTheirRange) {
    for (int32_t value :
         {0, 1, -1, 42, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
        this->store().SetInt("i", value);
        EXPECT_EQ(this->store().GetInt("i"), value);
    }
}

TYPED_TEST(PreferencesStoreContract, FloatsRoundTripBitExactly) {
    // A quiet NaN with extra bits set. SQLite turns a NaN bound as a floating-point value into
    // NULL, so a store that simply binds its floats would lose this one.
    const float quietNaNWithPayload = std::bit_cast<float>(0x7fc01234u);
    const float values[] = {0.0f,
                            -0.0f,
                            1.5f,
                            0.1f,
                            -3.14159274f,
                            std::numeric_limits<float>::denorm_min(),
                            -std::numeric_limits<float>::denorm_min(),
                            std::bit_cast<float>(0x007fffffu),  // largest subnormal
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            16777217.0f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            quietNaNWithPayload};
    for (float value : values) {
        this->store().SetFloat("f", value);
        // Comparing bits is necessary: a NaN is unequal even to itself, and -0.0 equals 0.0, so a
        // plain comparison would fail on the first and miss a lost sign on the second.
        EXPECT_EQ(std::bit_cast<uint32_t>(this->store().GetFloat("f")), std::bit_cast<uint32_t>(value))
            << "value " << value;
    }
}

TYPED_TEST(PreferencesStoreContract, TheOtherTypeReadsZero) {
    this->store().SetInt("level", 7);
    this->store().SetFloat("volume", 0.5f);
    // The stored 7 is not converted to 7.0; a read of the wrong type behaves like a read of an
    // absent key.
    EXPECT_EQ(this->store().GetFloat("level"), 0.0f);
    EXPECT_EQ(this->store().GetInt("volume"), 0);
}

TYPED_TEST(PreferencesStoreContract, SettingReplacesValueAndType) {
    this->store().SetInt("k", 3);
    this->store().SetFloat("k", 2.5f);
    EXPECT_EQ(this->store().GetInt("k"), 0);
    EXPECT_EQ(this->store().GetFloat("k"), 2.5f);
    this->store().SetInt("k", 9);
    EXPECT_EQ(this->store().GetInt("k"), 9);
    EXPECT_EQ(this->store().GetFloat("k"), 0.0f);
    // One key holds one entry, whichever type was set last. The field of the other type is 0 in
    // the listing, so nothing of the earlier 2.5 remains.
    const std::vector<PrefEntry> expected = {{"k", PrefType::Int, 9, 0.0f}};
    EXPECT_EQ(this->store().All(), expected);
}

TYPED_TEST(PreferencesStoreContract, HasKeyAndDeleteKey) {
    this->store().SetInt("a", 0);  // a stored 0 is still a key
    this->store().SetFloat("b", 0.0f);
    EXPECT_TRUE(this->store().HasKey("a"));
    EXPECT_TRUE(this->store().HasKey("b"));
    this->store().DeleteKey("a");
    // Deleting an absent key does nothing and leaves the other keys alone.
    this->store().DeleteKey("never-there");
    EXPECT_FALSE(this->store().HasKey("a"));
    EXPECT_TRUE(this->store().HasKey("b"));
    // A deleted key and a stored 0 read the same, so only HasKey tells them apart.
    EXPECT_EQ(this->store().GetInt("a"), 0);
}

TYPED_TEST(PreferencesStoreContract, DeleteAllEmptiesTheStore) {
    this->store().SetInt("a", 1);
    this->store().SetFloat("b", 2.0f);
    this->store().DeleteAll();
    EXPECT_TRUE(this->store().All().empty());
    EXPECT_FALSE(this->store().HasKey("a"));
    this->store().SetInt("a", 5);  // still usable afterwards
    EXPECT_EQ(this->store().GetInt("a"), 5);
}

TYPED_TEST(PreferencesStoreContract, AllIsSortedBytewiseByKey) {
    // The keys go in unsorted, each with its length in bytes as its value. The empty string is a
    // valid key.
    for (const char* key : {"level_10", "Level_2", "", "level_1", "\xc3\xa9t\xc3\xa9", "a b"})
        this->store().SetInt(key, static_cast<int32_t>(std::string(key).size()));
    this->store().SetFloat("best", 1.25f);
    std::vector<std::string> keys;
    for (const PrefEntry& e : this->store().All()) keys.push_back(e.key);
    // Byte order puts capital L (0x4C) before the small letters and level_1 before the longer
    // level_10. The accented key starts with 0xC3 and comes last only if bytes are compared as
    // unsigned.
    const std::vector<std::string> expected = {"",         "Level_2",          "a b", "best", "level_1",
                                               "level_10", "\xc3\xa9t\xc3\xa9"};
    EXPECT_EQ(keys, expected);
    const auto all = this->store().All();
    EXPECT_EQ(all[3], (PrefEntry{"best", PrefType::Float, 0, 1.25f}));
    // The value 7 is the length of "level_1", so the entry is tied to its own key and not just to
    // its place.
    EXPECT_EQ(all[4], (PrefEntry{"level_1", PrefType::Int, 7, 0.0f}));
}

TYPED_TEST(PreferencesStoreContract, HostileKeysAreJustKeys) {
    const std::string keys[] = {
        "a'; DROP TABLE prefs; --", "\"); DELETE FROM prefs; --", "?1", ":key", "%s%n", "back\\slash",
        "tab\tnew\nline",           std::string(10000, 'x')};
    // Each key gets its own number, so two keys that were mixed up or cut to the same text would
    // read back a wrong value.
    int32_t n = 1;
    for (const std::string& key : keys) this->store().SetInt(key, n++);
    n = 1;
    // The second pass counts up from 1 in the same order. The failure message shows only 40
    // characters, because one key is 10000 long.
    for (const std::string& key : keys) EXPECT_EQ(this->store().GetInt(key), n++) << key.substr(0, 40);
    // The count shows that none of the SQL fragments ran and that no key was merged or dropped.
    EXPECT_EQ(this->store().All().size(), std::size(keys));
}

TYPED_TEST(PreferencesStoreContract, FlushKeepsEverything) {
    this->store().SetInt("a", 1);
    this->store().SetFloat("b", 2.0f);
    this->store().Flush();
    EXPECT_EQ(this->store().GetInt("a"), 1);
    EXPECT_EQ(this->store().GetFloat("b"), 2.0f);
}

// ---- Current() -----------------------------------------------------------------------------

TEST(PreferencesStoreCurrent, ReturnsTheStoreThatWasSet) {
    MemoryPreferencesStore store;
    PreferencesStore::SetCurrent(&store);
    PreferencesStore::Current().SetInt("x", 3);
    EXPECT_EQ(store.GetInt("x"), 3);
    EXPECT_EQ(&PreferencesStore::Current(), &store);
    // The store lives on this test's stack, so the global pointer must be cleared before it goes.
    PreferencesStore::SetCurrent(nullptr);
}

#ifdef NDEBUG
// Built only with NDEBUG, where assert() does nothing. The debug build runs the death test below
// instead.
TEST(PreferencesStoreCurrent, WithoutAStoreFallsBackToMemoryAndSaysSo) {
    PreferencesStore::SetCurrent(nullptr);
    PreferencesStore::Current().SetInt("x", 4);
    // The value survives from one Current() call to the next, so the fallback is a single store
    // and not a new one per call.
    EXPECT_EQ(PreferencesStore::Current().GetInt("x"), 4);
    EXPECT_TRUE(Log::Contains("before the app set a store"));
}
#else
TEST(PreferencesStoreCurrentDeathTest, WithoutAStoreAsserts) {
    // The threadsafe style starts the test program afresh for the dying child instead of only
    // forking, which matters if other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PreferencesStore::SetCurrent(nullptr);
    // The pattern is matched against the child's standard error, so the assertion text has to
    // mention SetCurrent.
    EXPECT_DEATH(PreferencesStore::Current(), "SetCurrent");
}
#endif

}  // namespace
}  // namespace jw
