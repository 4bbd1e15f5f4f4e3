// The driver's "bot" command; see BotCommand.hpp.
#include "app/validate/BotCommand.hpp"

#include "app/validate/LevelBot.hpp"
#include "platform/driver/Driver.hpp"

namespace jw {
namespace {

Result<Value> Bot(const Value& cmd) {
    // Frames of a tenth of a second by default: one ray-cast pass each, as the gun fires ten a second.
    double dt = 0.1;
    if (cmd.Find("dt")) {
        auto d = Driver::Number(cmd, "dt");
        if (!d || !(d.value() > 0) || d.value() > 0.1)
            return Error{"\"dt\" must be a number of seconds in (0, 0.1]"};
        dt = d.value();
    }
    const BotResult r = LevelBot::Play(dt);
    if (!r.completed && r.countdown == 0) return Error{"bot: " + r.why};
    return Value::Map{{"completed", Value(r.completed)}, {"secondsUsed", Value(r.secondsUsed)},
                      {"countdown", Value(r.countdown)}, {"waterUsed", Value(r.waterUsed)},
                      {"shots", Value(r.shots)},         {"why", Value(r.why)}};
}

}  // namespace

void AddBotCommand(Driver& driver) {
    driver.Add(
        "bot",
        R"({"cmd":"bot","dt":0.1}: the level bot plays the loaded gameplay level until its completion value reaches 100 or it fails (countdown, tank, nothing in sight); answers completed, secondsUsed, countdown, waterUsed, shots, why)",
        Bot);
}

}  // namespace jw
