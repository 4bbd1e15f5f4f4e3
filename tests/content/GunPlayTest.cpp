// The five guns differ in play, not only in looks: in each mode's first level the level bot, playing
// the same way, finishes sooner and spends less of the tank with the best gun than with the first, and
// each gun fires through its own fan of ray points, wider or as wide as the one before it.
#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include "support/DriverProcess.hpp"

namespace jw::test {
namespace {

using json = nlohmann::json;

const char* const kCurrentLevel[] = {"currentLevel1", "currentLevel2", "currentLevel3", "currentLevel4"};

void SetInt(DriverProcess& d, const std::string& key, int value) {
    ASSERT_EQ(
        d.Send({{"cmd", "prefs"}, {"op", "set"}, {"key", key}, {"type", "int"}, {"value", value}})["ok"],
        true);
}

// Plays `mode`'s first level with `gun` in hand and answers what the bot reports.
json PlayWith(DriverProcess& d, int mode, int gun) {
    SetInt(d, "currentMode", mode);
    SetInt(d, kCurrentLevel[mode], 0);
    SetInt(d, "CurrentSelectedGun_Pref", gun);
    EXPECT_EQ(d.Send({{"cmd", "load"}, {"scene", 2 + mode}})["ok"], true);
    const json played = d.Send({{"cmd", "bot"}});
    EXPECT_EQ(played["completed"], true) << "mode " << mode << ", gun " << gun << ": " << played.dump();
    return played;
}

class GunPlay : public ::testing::TestWithParam<int> {};

TEST_P(GunPlay, TheBestGunFinishesTheFirstLevelSoonerOnLessWater) {
    const int mode = GetParam();
    DriverProcess d;
    const json first = PlayWith(d, mode, 0), best = PlayWith(d, mode, 4);
    EXPECT_LT(best["secondsUsed"].get<double>(), first["secondsUsed"].get<double>() * 0.9);
    EXPECT_LT(best["waterUsed"].get<double>(), first["waterUsed"].get<double>() * 0.8);
}

INSTANTIATE_TEST_SUITE_P(Modes, GunPlay, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return "mode" + std::to_string(info.param); });

// How far apart the outermost ray points of a gun lie, across the nozzle.
double FanWidth(DriverProcess& d, int gun) {
    const std::string path = "Player/Body/Eye/Weapon Sway/Gun " + std::to_string(gun);
    const json rays =
        d.Send({{"cmd", "get"}, {"target", {{"path", path}, {"type", "WasherGun"}}}, {"field", "rayHits"}});
    EXPECT_EQ(rays["ok"], true) << rays.dump();
    double lo = 1e9, hi = -1e9;
    for (const json& ray : rays["value"]) {
        const json at = d.Send({{"cmd", "object"}, {"target", ray}})["localPosition"];
        lo = std::min(lo, at[0].get<double>());
        hi = std::max(hi, at[0].get<double>());
    }
    return hi - lo;
}

TEST(GunFans, EachGunFiresThroughAFanAtLeastAsWideAndAsFullAsTheOneBefore) {
    DriverProcess d;
    SetInt(d, "currentMode", 0);
    ASSERT_EQ(d.Send({{"cmd", "load"}, {"scene", 2}})["ok"], true);
    double width = 0;
    size_t rays = 0;
    for (int gun = 0; gun < 5; ++gun) {
        SCOPED_TRACE("gun " + std::to_string(gun));
        const std::string path = "Player/Body/Eye/Weapon Sway/Gun " + std::to_string(gun);
        const json hits = d.Send(
            {{"cmd", "get"}, {"target", {{"path", path}, {"type", "WasherGun"}}}, {"field", "rayHits"}});
        const double w = FanWidth(d, gun);
        EXPECT_GE(w, width);
        EXPECT_GE(hits["value"].size(), rays);
        width = w;
        rays = hits["value"].size();
    }
    EXPECT_GT(width, 0.1) << "the best gun's fan is the widest";
}

}  // namespace
}  // namespace jw::test
