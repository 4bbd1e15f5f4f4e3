// The first mode's environment: which clean and dirty level objects are shown for the saved level.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ProgressFixture.hpp"
#include "platform/prefs/PreferencesStore.hpp"
#include "progress/LevelManager.hpp"

namespace jw::test {
namespace {

// Five dirty and `cleanCount` clean level objects, all hidden.
std::string DressingScene(int cleanCount) {
    // The lists are joined by hand: each entry but the first starts with a comma. Doubled braces
    // come out of fmt as single ones, so i = 1 adds ,{"name": "L1", "active": false}.
    std::string dirty, clean, dirtyRefs, cleanRefs;
    for (int i = 0; i < 5; ++i) {
        dirty += fmt::format(R"({}{{"name": "L{}", "active": false}})", i ? "," : "", i);
        dirtyRefs += fmt::format(R"({}"../Dirty/L{}")", i ? "," : "", i);
    }
    for (int i = 0; i < cleanCount; ++i) {
        clean += fmt::format(R"({}{{"name": "L{}", "active": false}})", i ? "," : "", i);
        cleanRefs += fmt::format(R"({}"../Clean/L{}")", i ? "," : "", i);
    }
    // The four placeholders are filled in the order of the arguments: dirty objects, clean
    // objects, then the references to each.
    return fmt::format(R"({{"objects": [
      {{"name": "Manager", "components": [{{"type": "GameManager"}}]}},
      {{"name": "Dirty", "children": [{}]}}, {{"name": "Clean", "children": [{}]}},
      {{"name": "Dressing", "components": [{{"type": "LevelManager", "gameManager": "../Manager",
        "dirtObjects": [{}], "cleanObjetcs": [{}]}}]}}]}})",
                       dirty, clean, dirtyRefs, cleanRefs);
}

class LevelManagerTest : public ProgressFixture {
  protected:
    // Joins the indices of the active objects into one string, so L0, L1 and L2 give "012". This
    // reads clearly only for single digits, that is for a count of up to 10.
    std::string Shown(const std::string& group, int count) {
        std::string shown;
        for (int i = 0; i < count; ++i)
            if (Find(fmt::format("{}/L{}", group, i))->ActiveSelf()) shown += std::to_string(i);
        return shown;
    }
};

TEST_F(LevelManagerTest, LevelsBeforeTheCurrentOneStandCleanAndLaterOnesDirtyInTheFirstModeOnly) {
    struct Case {
        int mode, level, cleanCount;
        const char* clean;
        const char* dirty;
    };
    // At level 3 objects 0 to 2 are clean and 4 is dirty; 3 is in neither list, since it is the
    // level being played. Level 7 lies past the end and shows all five clean, and with two clean
    // objects level 4 stops at "01".
    const Case cases[] = {
        {0, 3, 5, "012", "4"}, {0, 0, 5, "", "1234"}, {0, 4, 5, "0123", ""}, {0, 7, 5, "01234", ""},
        {0, 4, 2, "01", ""},   {1, 3, 5, "", ""},     {3, 0, 5, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", level " << c.level << ", " << c.cleanCount
                                        << " clean objects");
        PreferencesStore::Current().SetInt("currentMode", c.mode);
        PreferencesStore::Current().SetInt("currentLevel1", c.level);
        // The cases share one SetUp, so lines logged by the previous case would otherwise add to
        // the counts below.
        Log::ClearRing();
        LoadText(DressingScene(c.cleanCount));
        Step();
        EXPECT_EQ(Get<LevelManager>("Dressing")->mode0CurrentLevelIndex, c.level);
        EXPECT_EQ(Shown("Clean", c.cleanCount), c.clean);
        EXPECT_EQ(Shown("Dirty", 5), c.dirty);
        const std::string dirty = c.dirty;
        // One line is logged for each dirty object that is shown, and none for the hidden ones.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(LogCount(LogLevel::Info, fmt::format("Value of i: {}", i)),
                      dirty.find(char('0' + i)) != std::string::npos ? 1 : 0);
    }
}

}  // namespace
}  // namespace jw::test
