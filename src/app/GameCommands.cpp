/*
 * Adds the driver's aim command and, through AddBotCommand, the bot one. An aim request is first
 * resolved to a world point, then handed to the running player controller, whose path and angles
 * form the answer. A failure in either step returns its error before the view is touched.
 */
#include "app/GameCommands.hpp"

#include <fmt/format.h>

#include <cmath>

#include "app/validate/BotCommand.hpp"
#include "platform/driver/Driver.hpp"
#include "platform/scene/Engine.hpp"
#include "player/FirstPersonController.hpp"

namespace jw {

namespace {

using Map = Value::Map;

Result<Vec3> PointOf(const Value& at) {
    // The world is a few hundred metres across; far past it the aim's angles stop being numbers.
    constexpr double kFarthest = 1e6;
    const char* shape =
        "\"at\" must be three numbers [x, y, z] (world metres, at most 1 000 000 from the origin)";
    if (at.GetKind() != Value::Kind::Array || at.AsArray().size() != 3) return Error{shape};
    Vec3 p;
    for (int i = 0; i < 3; ++i) {
        const Value& n = at.AsArray()[static_cast<size_t>(i)];
        // Written as a negated <= so that NaN, which fails every comparison, is refused too; the
        // limit is tested on each coordinate separately.
        if (!n.IsNumber() || !(std::fabs(n.AsNumber()) <= kFarthest)) return Error{shape};
        p[i] = static_cast<float>(n.AsNumber());
    }
    return p;
}

// Where to look: a world point given outright, or the world position of a driver target.
Result<Vec3> AimPoint(const Value& cmd) {
    const Value* at = cmd.Find("at");
    const Value* target = cmd.Find("target");
    // The two null tests agree when both keys are given or neither is, so past this line exactly
    // one pointer is set.
    if ((at == nullptr) == (target == nullptr))
        return Error{"aim takes exactly one of \"at\" and \"target\""};
    if (at != nullptr) return PointOf(*at);
    auto resolved = Driver::ResolveTarget(*target);
    if (!resolved) return Error{resolved.error()};
    return resolved.value().object->GetTransform().Position();
}

// Null both when no scene is loaded and when no controller is running in it; Aim turns either into
// one error.
FirstPersonController* Player() {
    Scene* scene = Engine::Main().CurrentScene();
    if (scene == nullptr) return nullptr;
    return scene->FirstRunning<FirstPersonController>();
}

Result<Value> Aim(const Value& cmd) {
    auto point = AimPoint(cmd);
    if (!point) return Error{point.error()};
    FirstPersonController* player = Player();
    if (player == nullptr) return Error{"aim needs a running FirstPersonController in the scene"};
    player->AimAt(point.value());
    // The angles are read after AimAt, so the answer describes the view once turned.
    return Map{{"player", Value(player->Object()->Path())},
               {"yaw", Value(player->currentRotationX)},
               {"pitch", Value(player->currentRotationY)}};
}

}  // namespace

void AddGameCommands(Driver& driver) {
    driver.Add(
        "aim",
        R"({"cmd":"aim","at":[x,y,z]}|{"cmd":"aim","target":{...}}: turns the player's view onto a world point (or a target's position) at once; answers player, yaw, pitch)",
        Aim);
    AddBotCommand(driver);
}

}  // namespace jw
