// Saved progress through GameManager on the real SQLite store: the first-run grant happens once per
// install, across scenes and runs, and every property reads and writes its key on each access.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ProgressFixture.hpp"
#include "platform/prefs/SqlitePreferencesStore.hpp"
#include "progress/GameManager.hpp"
#include "progress/ProgressKeys.hpp"

namespace jw::test {
namespace {

constexpr const char* kScene =
    R"({"objects": [{"name": "Manager", "components": [{"type": "GameManager"}]}]})";

// Gives each test a real store in its own directory and makes it the current one before a scene is
// loaded. store_ owns the store, while PreferencesStore holds a plain pointer to it, so the two
// are set and cleared together in OpenStore and CloseStore.
class GameManagerTest : public ProgressFixture {
  protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        // The test's name keeps the directories of different tests apart. Clearing it first
        // matters as well: a file left by a run that was killed would already carry the first-run
        // mark, and the grant would not happen.
        dir_ = std::filesystem::temp_directory_path() /
               ("jetwash-progress-" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        OpenStore();
    }
    void TearDown() override {
        // The base fixture is torn down while the store is still open and current, so whatever it
        // shuts down can still reach the preferences.
        ProgressFixture::TearDown();
        CloseStore();
        std::filesystem::remove_all(dir_);
    }
    // A new run of the game: the store is closed and opened again from its file.
    void OpenStore() {
        auto store = SqlitePreferencesStore::Open(dir_);
        ASSERT_TRUE(store.ok()) << store.error();
        store_ = std::move(store.value());
        PreferencesStore::SetCurrent(store_.get());
    }
    void CloseStore() {
        // The shared pointer is cleared before the store is destroyed, so it never points at a
        // freed object.
        PreferencesStore::SetCurrent(nullptr);
        store_.reset();
    }
    // Replaces the scene and returns its manager. The pointer belongs to the scene just loaded, so
    // the tests take a new one after each load.
    GameManager* LoadManager() {
        LoadText(kScene);
        return Get<GameManager>("Manager");
    }

    std::filesystem::path dir_;
    std::unique_ptr<SqlitePreferencesStore> store_;
};

TEST_F(GameManagerTest, AFreshInstallGetsAThousandCoinsOnceAcrossScenesAndRuns) {
    // Opening the store grants nothing: the coins appear only when a scene with a GameManager is
    // loaded.
    EXPECT_EQ(store_->GetInt("totalCoins"), 0);
    GameManager* first = LoadManager();
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(first->TotalCoins(), 1000);
    EXPECT_EQ(store_->GetInt("defaultSetting"), 1);
    // This key is separate from the "UnlockedGun_Pref0" that keys::UnlockedGunKey(0) builds.
    EXPECT_EQ(store_->GetInt("unlockedGun0"), 1);

    // Spending 300 makes a repeated grant visible: 1000 - 300 leaves 700, and a second grant would
    // read 1700.
    first->TotalCoins(first->TotalCoins() - 300);
    GameManager* second = LoadManager();  // a later scene
    EXPECT_EQ(GameManager::Instance(), second);
    EXPECT_EQ(second->TotalCoins(), 700);

    // The scene goes before the store it uses, then the file is closed and opened again as a new
    // run would do.
    Engine::Main().Reset();
    CloseStore();
    OpenStore();
    EXPECT_EQ(LoadManager()->TotalCoins(), 700) << "the next run of the same install";
}

TEST_F(GameManagerTest, AnInstallWithoutTheDefaultsMarkGetsTheGrantOnTopOfItsCoins) {
    // The grant depends on the "defaultSetting" mark and not on the coin count, and it adds to
    // what is there: 250 + 1000 = 1250.
    store_->SetInt("totalCoins", 250);
    EXPECT_EQ(LoadManager()->TotalCoins(), 1250);
}

TEST_F(GameManagerTest, EveryPropertyReadsAndWritesItsKeyOnEveryAccess) {
    using Getter = int32_t (GameManager::*)() const;
    using Setter = void (GameManager::*)(int32_t);
    // The getter and the setter of a property share one name. The two member pointer types pick
    // the right overload in each row.
    struct Case {
        const char* key;
        Getter get;
        Setter set;
    };
    const Case cases[] = {
        {"totalCoins", &GameManager::TotalCoins, &GameManager::TotalCoins},
        {"currentMode", &GameManager::CurrentMode, &GameManager::CurrentMode},
        {"currentLevel1", &GameManager::mode0CurrentLevel, &GameManager::mode0CurrentLevel},
        {"unlockedLevel1", &GameManager::mode0UnlockedLevel, &GameManager::mode0UnlockedLevel},
        {"currentLevel2", &GameManager::mode1CurrentLevel, &GameManager::mode1CurrentLevel},
        {"unlockedLevel2", &GameManager::mode1UnlockLevel, &GameManager::mode1UnlockLevel},
        {"currentLevel3", &GameManager::mode2CurrentLevel, &GameManager::mode2CurrentLevel},
        {"unlockedLevel3", &GameManager::mode2UnlockLevel, &GameManager::mode2UnlockLevel},
        {"currentLevel4", &GameManager::mode3CurrentLevel, &GameManager::mode3CurrentLevel},
        {"unlockedLevel4", &GameManager::mode3UnlockLevel, &GameManager::mode3UnlockLevel},
        {"CurrentSelectedGun_Pref", &GameManager::SelectedGun, &GameManager::SelectedGun},
        {"unlockedMode", &GameManager::UnlockedMode, &GameManager::UnlockedMode},
        {"Sound_Pref", &GameManager::SoundPref_int, &GameManager::SoundPref_int},
        {"Music_Pref", &GameManager::MusicPref_int, &GameManager::MusicPref_int},
    };
    GameManager* manager = LoadManager();
    GameManager other;  // any instance answers the same: nothing is kept in the component
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The coins are left out of the absent check because loading the manager has just granted
        // 1000. The string_view makes this a comparison of the text and not of two pointers.
        if (std::string_view(c.key) != "totalCoins") {
            EXPECT_FALSE(store_->HasKey(c.key));
            EXPECT_EQ((manager->*c.get)(), 0) << "absent reads 0";
        }
        (manager->*c.set)(7);
        EXPECT_EQ(store_->GetInt(c.key), 7);
        // Writing to the store behind the component's back exposes a cached value, which would
        // still read 7. The negative number shows that nothing is clamped.
        store_->SetInt(c.key, -42);
        EXPECT_EQ((other.*c.get)(), -42) << "read straight from the store";
    }
    EXPECT_EQ(store_->GetFloat("fillAmount"), 0.0f);
}

TEST(ProgressKeys, GunKeysAppendThePlainDecimalIndex) {
    EXPECT_EQ(keys::UnlockedGunKey(0), "UnlockedGun_Pref0");
    EXPECT_EQ(keys::UnlockedGunKey(3), "UnlockedGun_Pref3");
    // The two-digit index shows that nothing is padded or separated: 12 gives "character12".
    EXPECT_EQ(keys::CharacterKey(3), "character3");
    EXPECT_EQ(keys::CharacterKey(12), "character12");
}

}  // namespace
}  // namespace jw::test
