// The four gameplay scenes through the real binary: each loads at its build index with its number of
// levels, shows the saved level with its washable object and puts the player at its start, its walls
// hold a player walking into every corner, and the street of mode 0 shows the levels before the current
// one clean and the ones after it dirty.
#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include "support/DriverProcess.hpp"

namespace jw::test {
namespace {

using json = nlohmann::json;

struct ModeCase {
    int mode;
    int levels;
    const char* place;  // its walls' material names the place
    double halfX, halfZ;  // where its walls stand
};

const ModeCase kModes[] = {{0, 10, "street", 32, 9},
                           {1, 20, "park", 11, 11},
                           {2, 10, "harbour", 11, 11},
                           {3, 10, "yard", 11, 11}};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << "mode " << c.mode;
}

const char* const kCurrentLevel[] = {"currentLevel1", "currentLevel2", "currentLevel3", "currentLevel4"};

json Get(DriverProcess& d, const std::string& path, const std::string& type, const std::string& field) {
    return d.Send({{"cmd", "get"}, {"target", {{"path", path}, {"type", type}}}, {"field", field}});
}

void StartAt(DriverProcess& d, int mode, int level, int frames = 10) {
    ASSERT_EQ(d.Send({{"cmd", "prefs"},
                      {"op", "set"},
                      {"key", "currentMode"},
                      {"type", "int"},
                      {"value", mode}})["ok"],
              true);
    ASSERT_EQ(d.Send({{"cmd", "prefs"},
                      {"op", "set"},
                      {"key", kCurrentLevel[mode]},
                      {"type", "int"},
                      {"value", level}})["ok"],
              true);
    const json load = d.Send({{"cmd", "load"}, {"scene", 2 + mode}});
    ASSERT_EQ(load["ok"], true) << load.dump();
    ASSERT_EQ(d.Send({{"cmd", "step"}, {"frames", frames}})["ok"], true);
}

class GameplayScene : public ::testing::TestWithParam<ModeCase> {};

TEST_P(GameplayScene, ShowsTheSavedLevelWithItsObjectAndPlacesThePlayer) {
    const ModeCase& c = GetParam();
    DriverProcess d;
    const int level = c.levels - 1;  // the last level: every entry of the table must be there
    StartAt(d, c.mode, level, 1);
    const std::string shown = "Levels/Level " + std::to_string(level + 1);
    // The player stands at the level's start, on the ground, from the first frame drawn on.
    const json start = d.Send({{"cmd", "object"}, {"target", shown + "/Start"}})["position"];
    const json body = d.Send({{"cmd", "object"}, {"target", "Player/Body"}})["position"];
    EXPECT_NEAR(body[0].get<double>(), start[0].get<double>(), 0.05) << body.dump();
    EXPECT_NEAR(body[2].get<double>(), start[2].get<double>(), 0.05) << body.dump();
    EXPECT_NEAR(body[1].get<double>(), 0, 0.05) << body.dump();
    ASSERT_EQ(d.Send({{"cmd", "step"}, {"frames", 9}})["ok"], true);
    const json levels = Get(d, "Play", "GameplaySettings", "levels");
    ASSERT_EQ(levels["ok"], true) << levels.dump();
    EXPECT_EQ(levels["value"].size(), size_t(c.levels));
    EXPECT_EQ(d.Send({{"cmd", "object"}, {"target", shown}})["activeInHierarchy"], true);
    EXPECT_EQ(d.Send({{"cmd", "object"}, {"target", "Levels/Level 1"}})["activeInHierarchy"], c.levels == 1);
    const json dirt = Get(d, shown + "/Dirty", "ObjectDirt", "dirtAmountTotal");
    ASSERT_EQ(dirt["ok"], true) << dirt.dump();
    EXPECT_GT(dirt["value"].get<double>(), 100);
    const json goal = Get(d, shown, "Level", "objectToBeCleanedAt_Level");
    EXPECT_GE(goal["value"].get<double>(), 70);
    EXPECT_LE(goal["value"].get<double>(), 95);
    const json wall = Get(d, "Place/Wall 1", "MeshRenderer", "material");
    EXPECT_THAT(wall.dump(), ::testing::HasSubstr(std::string("places/") + c.place + "_wall"));
}

// Walking at each corner for ten seconds, turned towards a point beyond it every second: the player
// slides along the walls into the corner (where no prop stands in the way) and stays inside, on the
// ground. The walls' sections once left gaps at the corners, through which the player walked off the
// ground and fell for ever.
TEST_P(GameplayScene, ItsWallsHoldThePlayerInEveryCorner) {
    const ModeCase& c = GetParam();
    DriverProcess d;
    StartAt(d, c.mode, 0);
    ASSERT_EQ(d.Send({{"cmd", "axis"}, {"name", "Vertical"}, {"value", 1.0}})["ok"], true);
    for (const double sx : {-1.0, 1.0}) {
        for (const double sz : {-1.0, 1.0}) {
            for (int second = 0; second < 10; ++second) {
                d.Send({{"cmd", "aim"}, {"at", {sx * (c.halfX + 20), 1.6, sz * (c.halfZ + 20)}}});
                d.Send({{"cmd", "step"}, {"seconds", 1}});
            }
            const json body = d.Send({{"cmd", "object"}, {"target", "Player/Body"}})["position"];
            SCOPED_TRACE(::testing::Message() << "corner (" << sx << ", " << sz << "): " << body.dump());
            EXPECT_LT(std::abs(body[0].get<double>()), c.halfX);
            EXPECT_LT(std::abs(body[2].get<double>()), c.halfZ);
            EXPECT_NEAR(body[1].get<double>(), 0, 0.05);
        }
    }
}

const auto kCaseName = [](const auto& info) { return std::string(info.param.place); };
INSTANTIATE_TEST_SUITE_P(Modes, GameplayScene, ::testing::ValuesIn(kModes), kCaseName);

TEST(StreetOfModeZero, ShowsEarlierLevelsCleanAndLaterOnesDirty) {
    DriverProcess d;
    StartAt(d, 0, 3);
    for (int bay = 1; bay <= 10; ++bay) {
        SCOPED_TRACE("bay " + std::to_string(bay));
        const std::string at = "Street Display/Bay " + std::to_string(bay);
        const bool clean = d.Send({{"cmd", "object"}, {"target", at + "/Clean"}})["activeInHierarchy"];
        const bool dirty = d.Send({{"cmd", "object"}, {"target", at + "/Dirty"}})["activeInHierarchy"];
        EXPECT_EQ(clean, bay < 4);
        EXPECT_EQ(dirty, bay > 4);  // the current level's own object stands in its level, not here
    }
    EXPECT_EQ(d.Send({{"cmd", "object"}, {"target", "Levels/Level 4"}})["activeInHierarchy"], true);
}

}  // namespace
}  // namespace jw::test
