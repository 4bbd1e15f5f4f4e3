// The washer gun's test scene: touch controls, HUD, tank, a level, the ground, a dirty ball (sphere
// collider) and a dirty board (mesh collider), and a player holding a gun at (0, 1, 0) that points
// along +z with ray points of its own.
#pragma once

#include <string>

namespace jw::test {

struct GunSceneOptions {
    // JSON array of the gun's ray points (paths from the gun, "Points/...").
    std::string rayHits = R"(["Points/Ball"])";
    bool withLevel = true;
    float goal = 80;
};

std::string GunScene(const GunSceneOptions& options = {});

}  // namespace jw::test
