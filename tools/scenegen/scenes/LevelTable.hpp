// The levels of the four gameplay scenes, one line each: the object to wash, its dirt, the goal, and
// how the object is turned. Adding a level is adding a line; the gameplay scene sources expand them.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace jw::scenegen {

struct LevelEntry {
    const char* object;  // a washable kind baked by tools/bake (meshes/<object>.glb)
    const char* dirt;    // mud, moss, rust, droppings or grime
    float goal;          // cleaned percentage that completes the level
    float yaw;           // how the object stands, degrees
};

// What makes each mode's scene its own: the place, its light and sky, and its countdown.
struct ModeLook {
    const char* place;  // street, park, harbour or yard (textures/places/<place>_*)
    float countdown;    // seconds
    std::array<float, 4> sky;
    std::array<float, 3> sunEuler;
    float ambient;
};

const std::vector<LevelEntry>& ModeLevels(int mode);
const ModeLook& ModeLookOf(int mode);
constexpr int kModes = 4;

}  // namespace jw::scenegen
