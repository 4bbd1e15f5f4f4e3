// The washable fixtures of parks and yards: a bench, a statue, a fountain, a garden gnome, a run of
// picket fence, a garage door in its frame and a paved patio. Each stands on y = 0, front toward -z.
#include "Objects.hpp"

namespace jw::bake {
namespace {

using V2 = glm::vec2;
constexpr unsigned kNoBottom = kAllFaces & ~kBottom;

// A park bench: wooden slats and back boards on cast-iron ends.
ObjectSpec ParkBench() {
    ObjectSpec o{
        "park_bench", {}, {{Finish::Wood, {0.62f, 0.4f, 0.22f}}, {Finish::Metal, {0.12f, 0.22f, 0.16f}}}};
    Solids& s = o.solids;
    s.Paint(0);
    for (float z : {-0.18f, -0.03f, 0.12f}) s.Box(Place::At(0, 0.45f, z), {1.8f, 0.045f, 0.13f});
    for (float y : {0.66f, 0.84f})
        s.Box(Place::At(0, y, 0.24f).Turned({1, 0, 0}, -12), {1.8f, 0.13f, 0.035f});
    s.Paint(1);
    for (float x : {-0.78f, 0.78f}) {
        s.Box(Place::At(x, 0.21f, -0.2f), {0.06f, 0.42f, 0.06f}, kNoBottom & ~kTop);
        s.Box(Place::At(x, 0.485f, 0.22f).Turned({1, 0, 0}, -8), {0.06f, 0.96f, 0.06f}, kNoBottom);
        s.Box(Place::At(x * 1.04f, 0.66f, -0.04f), {0.07f, 0.04f, 0.5f});
        s.Box(Place::At(x * 1.04f, 0.55f, -0.24f), {0.05f, 0.19f, 0.05f}, kNoBottom & ~kTop);
        s.Box(Place::At(x, 0.41f, -0.02f), {0.05f, 0.04f, 0.48f}, kNoBottom & ~kTop);
    }
    return o;
}

}  // namespace

// A figure with one arm raised on a granite plinth.
ObjectSpec BronzeStatue() {
    ObjectSpec o{
        "bronze_statue", {}, {{Finish::Stone, {0.72f, 0.7f, 0.66f}}, {Finish::Bronze, {0.62f, 0.42f, 0.2f}}}};
    Solids& s = o.solids;
    s.Paint(0);
    s.Box(Place::At(0, 0.4f, 0), {0.9f, 0.8f, 0.9f}, kNoBottom);
    s.Box(Place::At(0, 0.84f, 0), {1.0f, 0.08f, 1.0f}, kNoBottom);
    s.Paint(1);
    for (float x : {-0.09f, 0.09f}) s.Cylinder(Place::At(x, 1.155f, 0), 0.07f, 0.55f, 16, kNoCaps);
    s.Frustum(Place::At(0, 1.705f, 0), 0.16f, 0.2f, 0.55f, 20, kTopCap);
    s.Cylinder(Place::At(0, 2.01f, 0), 0.05f, 0.08f, 12, kNoCaps);
    s.Ellipsoid(Place::At(0, 2.16f, 0), {0.12f, 0.14f, 0.12f}, 20, 12);
    s.Cylinder(Place::At(-0.243f, 1.674f, 0).Turned({0, 0, 1}, -10), 0.045f, 0.5f, 12, kBottomCap);
    s.Cylinder(Place::At(0.285f, 2.155f, 0).Turned({0, 0, 1}, -20), 0.045f, 0.5f, 12, kNoCaps);
    s.Ellipsoid(Place::At(0.378f, 2.409f, 0), glm::vec3(0.06f), 12, 8);
    s.Ellipsoid(Place::At(0.41f, 2.5f, 0), glm::vec3(0.1f), 16, 10);
    return o;
}

namespace {

// A round stone fountain: a basin of water, a column, an upper bowl and a finial.
ObjectSpec Fountain() {
    ObjectSpec o{
        "fountain", {}, {{Finish::Stone, {0.8f, 0.76f, 0.68f}}, {Finish::Water, {0.25f, 0.5f, 0.68f}}}};
    Solids& s = o.solids;
    s.Paint(0);
    s.Cylinder(Place::At(0, 0.25f, 0), 1.5f, 0.5f, 56, kNoCaps);
    s.Frustum(Place::At(0, 0.525f, 0), 1.56f, 1.56f, 0.05f, 56, kBothCaps, 1.36f);
    s.Frustum(Place::At(0, 0.95f, 0), 0.28f, 0.17f, 0.9f, 28, kNoCaps);
    s.Frustum(Place::At(0, 1.48f, 0), 0.18f, 0.72f, 0.16f, 40, kNoCaps);
    s.Frustum(Place::At(0, 1.58f, 0), 0.74f, 0.74f, 0.04f, 40, kNoCaps);
    s.Cylinder(Place::At(0, 1.8f, 0), 0.08f, 0.4f, 14, kNoCaps);
    s.Ellipsoid(Place::At(0, 2.06f, 0), glm::vec3(0.14f), 18, 10);
    s.Paint(1, false);
    s.Cylinder(Place::At(0, 0.49f, 0), 1.37f, 0.02f, 56, kTopCap);
    s.Cylinder(Place::At(0, 1.585f, 0), 0.72f, 0.01f, 40, kTopCap);
    return o;
}

// A garden gnome: red hat, white beard, blue coat, a belt and boots.
ObjectSpec Gnome() {
    ObjectSpec o{"gnome",
                 {},
                 {{Finish::Plastic, {0.85f, 0.1f, 0.08f}},
                  {Finish::Plastic, {0.95f, 0.95f, 0.92f}},
                  {Finish::Plastic, {0.18f, 0.35f, 0.75f}},
                  {Finish::Skin, {0.95f, 0.72f, 0.58f}},
                  {Finish::Plastic, {0.3f, 0.18f, 0.08f}},
                  {Finish::Plastic, {0.1f, 0.1f, 0.1f}}}};
    Solids& s = o.solids;
    s.Paint(5);
    for (float x : {-0.07f, 0.07f}) s.Box(Place::At(x, 0.04f, -0.02f), {0.1f, 0.08f, 0.17f}, kNoBottom);
    s.Paint(2);
    s.Frustum(Place::At(0, 0.25f, 0), 0.17f, 0.11f, 0.34f, 24, kNoCaps);
    for (float x : {-1.0f, 1.0f})
        Tube(s, {x * 0.11f, 0.36f, 0}, {x * 0.16f, 0.2f, -0.06f}, 0.035f, 10, kBottomCap);
    s.Paint(4);
    s.Cylinder(Place::At(0, 0.22f, 0), 0.158f, 0.04f, 24, kNoCaps);
    s.Paint(3);
    s.Ellipsoid(Place::At(0, 0.5f, 0), glm::vec3(0.1f), 20, 12);
    s.Ellipsoid(Place::At(0, 0.5f, -0.1f), glm::vec3(0.025f), 10, 6);
    s.Paint(1);
    s.Ellipsoid(Place::At(0, 0.41f, -0.06f), {0.09f, 0.1f, 0.06f}, 18, 10);
    s.Paint(0);
    s.Frustum(Place::At(0, 0.7f, 0.01f), 0.11f, 0.006f, 0.3f, 24, kNoCaps);
    return o;
}

// Six metres of white picket fence: four posts, two rails, pointed pickets on the front (-z).
ObjectSpec FenceRun() {
    ObjectSpec o{
        "fence_run", {}, {{Finish::Wood, {0.93f, 0.92f, 0.88f}}, {Finish::Wood, {0.55f, 0.4f, 0.26f}}}};
    Solids& s = o.solids;
    s.Paint(1);
    for (float x : {-3.0f, -1.0f, 1.0f, 3.0f}) s.Box(Place::At(x, 0.6f, 0), {0.1f, 1.2f, 0.1f}, kNoBottom);
    for (float y : {0.3f, 0.85f}) s.Box(Place::At(0, y, 0.02f), {5.9f, 0.08f, 0.04f});
    s.Paint(0);
    const std::vector<V2> picket = {
        {-0.045f, 0.05f}, {0.045f, 0.05f}, {0.045f, 1.0f}, {0.0f, 1.08f}, {-0.045f, 1.0f}};
    for (int i = 0; i < 30; ++i) {
        const float x = -2.9f + 0.2f * static_cast<float>(i);
        // Swept along z: profile z becomes the object's x.
        s.Extrusion(Place::At(x, 0, -0.01f).Turned({0, 1, 0}, 90), picket, 0.02f, 1u);
    }
    return o;
}

// A sectional garage door in its frame, set into a wall behind it.
ObjectSpec GarageDoor() {
    ObjectSpec o{"garage_door",
                 {},
                 {{Finish::Metal, {0.2f, 0.38f, 0.3f}},
                  {Finish::Concrete, {0.86f, 0.84f, 0.8f}},
                  {Finish::Chrome, {0.8f, 0.8f, 0.82f}}}};
    o.backed = true;
    Solids& s = o.solids;
    s.Paint(1);
    for (float x : {-1.4f, 1.4f}) s.Box(Place::At(x, 1.15f, 0), {0.25f, 2.3f, 0.3f}, kNoBottom & ~kFront);
    s.Box(Place::At(0, 2.45f, 0), {3.05f, 0.3f, 0.3f}, kAllFaces & ~kFront);
    s.Paint(0);
    for (int i = 0; i < 5; ++i) {
        s.Box(Place::At(0, 0.23f + 0.46f * static_cast<float>(i), -0.06f), {2.55f, 0.44f, 0.05f},
              kBack | kTop | kBottom);
    }
    s.Paint(2);
    s.Box(Place::At(0, 0.75f, -0.1f), {0.34f, 0.05f, 0.04f}, kAllFaces & ~kFront);
    return o;
}

// A square patio of paving slabs, raised a step above the lawn, with an edging kerb.
ObjectSpec Patio() {
    ObjectSpec o{
        "patio", {}, {{Finish::Paving, {0.78f, 0.72f, 0.64f}}, {Finish::Concrete, {0.6f, 0.58f, 0.55f}}}};
    o.walkOn = true;
    Solids& s = o.solids;
    s.Paint(0);
    s.Box(Place::At(0, 0.05f, 0), {4.2f, 0.1f, 4.2f}, kTop);
    s.Paint(1);
    for (float z : {-2.15f, 2.15f}) s.Box(Place::At(0, 0.06f, z), {4.4f, 0.12f, 0.1f}, kNoBottom);
    for (float x : {-2.15f, 2.15f})
        s.Box(Place::At(x, 0.06f, 0), {0.1f, 0.12f, 4.2f}, kNoBottom & ~(kFront | kBack));
    return o;
}

}  // namespace

std::vector<ObjectMaker> FixtureObjects() {
    return {ParkBench, BronzeStatue, Fountain, Gnome, FenceRun, GarageDoor, Patio};
}

}  // namespace jw::bake
