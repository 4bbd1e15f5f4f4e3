// The objects the player washes and the props of the four places: how each is built from solids, what
// covers each of its parts, and how its surface is painted, reached and dirtied.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Shapes.hpp"

namespace jw::bake {

// What a part is made of: decides how its clean texture is painted, and which dirt it takes.
enum class Finish : uint8_t {
    Paint,     // glossy car paint with a fine flake
    Glass,     // dark, with a sky reflection fading upwards
    Rubber,    // tyres: near black with a tread
    Chrome,    // bright, banded reflections
    Metal,     // brushed or painted steel
    Plastic,   // flat, slightly mottled
    Wood,      // planks with grain
    Stone,     // speckled granite
    Bronze,    // a statue's patina
    Water,     // a fountain's pool; never dirty
    Fabric,    // seats, coats: a woven texture
    Lamp,      // lenses and lights
    Skin,      // a gnome's face
    Brick,     // walls in running bond
    Hedge,     // clipped leaves
    Boards,    // vertical fence boards
    Bark,      // tree trunks
    Leaves,    // tree crowns
    Concrete,  // kerbs, quay edges
    Paving,    // square slabs with joints
};

struct PaintSpec {
    Finish finish;
    glm::vec3 colour;
};

// One object as the baker builds it. Its parts take the paint with the index set by `Solids::Paint`.
struct ObjectSpec {
    std::string name;
    Solids solids;
    std::vector<PaintSpec> paints;
    // Stands with its back (+z) against a wall: nothing behind its front plane can be reached.
    bool backed = false;
    // Players walk on it (a patio), so the gun can be fired from above it as well as from around it.
    bool walkOn = false;
};

using ObjectMaker = std::function<ObjectSpec()>;

// The washable objects, by kind: vehicles (Vehicles.cpp) and yard fixtures (Fixtures.cpp).
std::vector<ObjectMaker> VehicleObjects();
std::vector<ObjectMaker> FixtureObjects();
// The statue alone, for the first sandbox's plain statue mesh too.
ObjectSpec BronzeStatue();
// Props and walls of the places (Props.cpp): drawn clean, never washed.
std::vector<ObjectMaker> PropObjects();

// A round rod from `a` to `b` (frames, forks, handlebars, poles).
void Tube(Solids& s, glm::vec3 a, glm::vec3 b, float radius, int segments, unsigned caps);
// A thin panel (a window, a light) standing proud of edge `a`-`b` of an extrusion's profile, from `t0` to
// `t1` of the way along it; the face against the edge is left out.
void EdgePanel(Solids& s, const Place& place, glm::vec2 a, glm::vec2 b, glm::vec2 along, float width,
               float thickness);

// The clean colour of a surface point with its finish (Paint.cpp); `p` and `n` in object space.
glm::vec3 PaintColour(const PaintSpec& paint, glm::vec3 p, glm::vec3 n);

// Smooth noise over a surface in [0, 1], features about 1 / `perMetre` metres apart, projected along the
// normal's strongest axis so it does not smear on any face.
float SurfaceNoise(glm::vec3 p, glm::vec3 n, float perMetre, int octaves, uint32_t seed);

}  // namespace jw::bake
