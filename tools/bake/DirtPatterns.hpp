// The kinds of dirt a level can put on an object. Each is a rule over the surface (height, facing,
// finish, noise) that says where that dirt settles, in two variants so two levels with the same object
// and dirt still look different.
#pragma once

#include <array>

#include "Surface.hpp"

namespace jw::bake {

enum class Dirt : uint8_t { Mud, Moss, Rust, Droppings, Grime };

struct DirtKind {
    Dirt dirt;
    const char* name;    // in file names: textures/objects/<object>_<name><variant>.png
    const char* albedo;  // the dirt's own colour texture, shown where the mask is dirty
};

constexpr std::array<DirtKind, 5> kDirtKinds = {{
    {Dirt::Mud, "mud", "textures/dirt_mud.png"},
    {Dirt::Moss, "moss", "textures/dirt_moss.png"},
    {Dirt::Rust, "rust", "textures/dirt_rust.png"},
    {Dirt::Droppings, "droppings", "textures/dirt_droppings.png"},
    {Dirt::Grime, "grime", "textures/dirt_grime.png"},
}};
constexpr int kDirtVariants = 2;

// Whether this dirt settles on the texel's surface point. `height` is the object's full height, so mud
// climbs a van further than a gnome.
bool Settles(Dirt dirt, int variant, const SurfaceTexel& texel, Finish finish, float height);

}  // namespace jw::bake
