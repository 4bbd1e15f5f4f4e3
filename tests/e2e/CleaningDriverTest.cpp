// Cleaning through the real binary: the washer gun of the cleaning test scene sprays a dirty ball for
// ten seconds of game time, and the mask, the published percentages, the tank and the HUD show it.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cmath>

#include "support/DriverProcess.hpp"

namespace jw::test {
namespace {

using json = nlohmann::json;

// Plays one cleaning session in a separate game process, steered by JSON commands. The test loads
// the scene, records the starting values, turns the pressure on, steps ten seconds and reads the
// results back, then turns it off and steps two more to see that nothing changes. Static, Field
// and Widget each wrap one query and go through Ok, which records a refusal. Most expected values
// are derived from others read in the same run, so the order of steps and reads matters.
class CleaningDriverTest : public ::testing::Test {
  protected:
    // A refusal is recorded but the answer is still returned; a caller that then reads a number
    // from the absent value throws, which ends the test.
    json Ok(const json& command) {
        json answer = driver_.Send(command);
        EXPECT_EQ(answer["ok"], true) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    double Static(const std::string& name) {
        return Ok({{"cmd", "static"}, {"name", name}})["value"].get<double>();
    }
    json Field(const std::string& path, const std::string& type, const std::string& field) {
        return Ok({{"cmd", "get"}, {"target", {{"path", path}, {"type", type}}}, {"field", field}})["value"];
    }
    json Widget(const std::string& path) { return Ok({{"cmd", "widget"}, {"target", {{"path", path}}}}); }

    DriverProcess driver_;
};

TEST_F(CleaningDriverTest, TenSecondsOfSprayingCleanPartOfTheBallAndTheHudShowsIt) {
    Ok({{"cmd", "load"}, {"scene", "cleaning_test"}});
    Ok({{"cmd", "step"}, {"frames", 1}});
    const double total = Field("Cleaning Test/Yard/Ball", "ObjectDirt", "dirtAmountTotal").get<double>();
    ASSERT_EQ(total, 256.0 * 256.0) << "a fully dirty 256 x 256 mask";
    EXPECT_EQ(Static("WasherGun.newPercentageHasBeenCleaned"), 0);
    EXPECT_EQ(Widget("Cleaning Test/Hud/Level Percent")["text"], "0%");

    // The pressure stays on until the same field is set to false further down.
    Ok({{"cmd", "set"},
        {"target", {{"path", "Cleaning Test/Input"}, {"type", "MobileInput"}}},
        {"field", "isPressureOn"},
        {"value", true}});
    Ok({{"cmd", "step"}, {"seconds", 10}});

    // With a total of 65536, the mask must keep more than 32768 and less than about 64881.
    const double left = Field("Cleaning Test/Yard/Ball", "ObjectDirt", "dirtAmount").get<double>();
    EXPECT_LT(left, total * 0.99) << "part of the mask is clean";
    EXPECT_GT(left, total * 0.5) << "but only the part the rays reach";
    const double share = Ok({{"cmd", "call"},
                             {"target", {{"path", "Cleaning Test/Yard/Ball"}, {"type", "ObjectDirt"}}},
                             {"op", "GetDirtAmount"}})["value"]
                             .get<double>();
    const double cleaned = Static("WasherGun.totalObjectPercentgeHasBeenCleanedTextValue");
    EXPECT_GT(cleaned, 0);
    // The share is computed now but the published figure dates from the last update, so they may
    // differ by a point.
    EXPECT_NEAR(cleaned, std::nearbyint(share * 100), 1) << "the progress update ran within the last tenth";
    const double completion = Static("WasherGun.newPercentageHasBeenCleaned");
    // With a goal of 80, a cleaned figure of 20 gives a completion of 25.
    EXPECT_NEAR(completion, cleaned / 80 * 100, 1e-4) << "the scene's goal is 80";
    // Halves round to the even number by default, so a completion of 12.5 is expected to read 12%.
    EXPECT_EQ(Widget("Cleaning Test/Hud/Level Percent")["text"],
              fmt::format("{}%", std::nearbyint(completion)));
    EXPECT_EQ(Widget("Cleaning Test/Hud/Object Percent")["text"], fmt::format("{}%", cleaned));
    // The bar's fill is a fraction: a completion of 25 means 0.25.
    EXPECT_NEAR(Widget("Cleaning Test/Hud/Level Bar")["fill"].get<double>(), completion / 100, 1e-6);

    const double water = Field("Cleaning Test/Water", "WaterUsage", "currentWaterLevel").get<double>();
    // Ten seconds at 0.01 each take 0.1 from a full tank of 1.
    EXPECT_NEAR(water, 0.9, 1e-4) << "a hundredth of the tank per second";
    EXPECT_EQ(Widget("Cleaning Test/Hud/Tank Percent")["text"], "90%");
    EXPECT_EQ(Field("Cleaning Test/Player/Camera/Gun", "WasherGun", "isPlayParticle"), true);

    Ok({{"cmd", "set"},
        {"target", {{"path", "Cleaning Test/Input"}, {"type", "MobileInput"}}},
        {"field", "isPressureOn"},
        {"value", false}});
    Ok({{"cmd", "step"}, {"seconds", 2}});
    // Compared exactly, because no water may be used once the pressure is off; two more seconds of
    // spraying would have taken 0.02.
    EXPECT_EQ(Field("Cleaning Test/Water", "WaterUsage", "currentWaterLevel").get<double>(), water);
    EXPECT_EQ(Field("Cleaning Test/Yard/Ball", "ObjectDirt", "dirtAmount").get<double>(), left);
    EXPECT_EQ(Field("Cleaning Test/Player/Camera/Gun", "WasherGun", "isPlayParticle"), false);
    EXPECT_FALSE(Widget("Cleaning Test/Player/Camera/Gun/Muzzle/Spray")["visible"].get<bool>());
}

}  // namespace
}  // namespace jw::test
