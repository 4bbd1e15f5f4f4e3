// The props that dress the four places (a street, a park, a harbour, a back yard). They are drawn clean
// and never washed, so their textures are coarser than the washable objects'.
#include "Objects.hpp"

namespace jw::bake {
namespace {

// Builds each prop from simple solids standing on y = 0, with sizes in metres. Paint(i) selects
// entry i of the object's paint list for the solids added after it, so the list order and those
// indices must change together. Solids are mostly placed by their centre, and many are left open
// where a neighbour hides the gap, so moving or resizing one can expose a hole in another.
// PropObjects hands the builders out uncalled.
constexpr unsigned kNoBottom = kAllFaces & ~kBottom;

// Street: a lamp post with its lantern.
ObjectSpec LampPost() {
    ObjectSpec o{
        "lamp_post", {}, {{Finish::Metal, {0.16f, 0.17f, 0.18f}}, {Finish::Lamp, {1.0f, 0.92f, 0.6f}}}};
    Solids& s = o.solids;
    s.Paint(0);
    s.Frustum(Place::At(0, 0.2f, 0), 0.14f, 0.1f, 0.4f, 16, kTopCap);
    s.Frustum(Place::At(0, 2.2f, 0), 0.07f, 0.05f, 3.6f, 12, kNoCaps);
    s.Frustum(Place::At(0, 4.25f, 0), 0.22f, 0.06f, 0.18f, 12, kBothCaps);
    s.Paint(1);
    // The lantern spans y = 3.92 to 4.18. The pole's open top at 4.0 ends inside it, and its own
    // open top is tucked into the hood, which starts at 4.16.
    s.Frustum(Place::At(0, 4.05f, 0), 0.14f, 0.2f, 0.26f, 12, kBottomCap);
    return o;
}

ObjectSpec WheelieBin() {
    ObjectSpec o{
        "wheelie_bin", {}, {{Finish::Plastic, {0.15f, 0.4f, 0.2f}}, {Finish::Rubber, {0.08f, 0.08f, 0.08f}}}};
    Solids& s = o.solids;
    s.Paint(0);
    // The profile runs front to back, 0.6 m deep at the base and 0.72 m at the top, and 0.58 m is
    // the width across x. The mask 1u drops edge 0, the underside.
    s.Extrusion(Place::At(0, 0, 0), {{-0.3f, 0.06f}, {0.3f, 0.06f}, {0.36f, 1.0f}, {-0.36f, 1.0f}}, 0.58f,
                1u);
    s.Box(Place::At(0, 1.03f, 0), {0.62f, 0.06f, 0.78f}, kAllFaces);
    s.Paint(1);
    for (float x : {-0.24f, 0.24f})
        s.Cylinder(Place::At(x, 0.1f, -0.32f).AlongX(), 0.1f, 0.06f, 14, kBothCaps);
    return o;
}

ObjectSpec Bollard() {
    ObjectSpec o{
        "bollard", {}, {{Finish::Metal, {0.12f, 0.12f, 0.13f}}, {Finish::Paint, {0.9f, 0.75f, 0.1f}}}};
    Solids& s = o.solids;
    s.Paint(0);
    s.Cylinder(Place::At(0, 0.4f, 0), 0.1f, 0.8f, 16, kNoCaps);
    s.Ellipsoid(Place::At(0, 0.8f, 0), {0.11f, 0.06f, 0.11f}, 16, 8);
    s.Paint(1);
    // The band is 4 mm larger in radius than the post, which keeps the two surfaces from
    // flickering through each other.
    s.Cylinder(Place::At(0, 0.65f, 0), 0.104f, 0.08f, 16, kNoCaps);
    return o;
}

// Park: a broad tree and a flower bed.
ObjectSpec Tree() {
    ObjectSpec o{
        "tree", {}, {{Finish::Bark, {0.36f, 0.26f, 0.18f}}, {Finish::Leaves, {0.22f, 0.45f, 0.16f}}}};
    Solids& s = o.solids;
    s.Paint(0);
    s.Frustum(Place::At(0, 1.3f, 0), 0.26f, 0.16f, 2.6f, 16, kNoCaps);
    s.Paint(1);
    // The crown reaches down to y = 2.0, so the trunk's open top at 2.6 stays buried in it.
    s.Ellipsoid(Place::At(0, 3.6f, 0), {1.9f, 1.6f, 1.9f}, 24, 14);
    s.Ellipsoid(Place::At(0.8f, 3.0f, 0.5f), {1.1f, 0.9f, 1.1f}, 18, 10);
    s.Ellipsoid(Place::At(-0.7f, 3.1f, -0.6f), {1.0f, 0.9f, 1.0f}, 18, 10);
    return o;
}

ObjectSpec FlowerBed() {
    ObjectSpec o{"flower_bed",
                 {},
                 {{Finish::Wood, {0.45f, 0.3f, 0.18f}},
                  {Finish::Concrete, {0.25f, 0.17f, 0.1f}},
                  {Finish::Leaves, {0.85f, 0.25f, 0.45f}},
                  {Finish::Leaves, {0.95f, 0.8f, 0.2f}}}};
    Solids& s = o.solids;
    s.Paint(0);
    s.Box(Place::At(0, 0.15f, 0), {2.4f, 0.3f, 1.2f}, kNoBottom & ~kTop);
    s.Paint(1);
    s.Box(Place::At(0, 0.27f, 0), {2.36f, 0.02f, 1.16f}, kTop);
    for (int i = 0; i < 8; ++i) {
        s.Paint(static_cast<uint8_t>(2 + i % 2));
        // Flowers step along x while z cycles through three rows: i = 5 gives x = 0.4, z = 0.3 and
        // paint 3. Their undersides, at y = 0.26, sink 2 cm into the soil, whose top is at 0.28.
        const float x = -0.95f + 0.27f * static_cast<float>(i), z = (i % 3 - 1) * 0.3f;
        s.Ellipsoid(Place::At(x, 0.38f, z), {0.16f, 0.12f, 0.16f}, 12, 6);
    }
    return o;
}

// Harbour: a mooring bollard and a fish crate.
ObjectSpec MooringBollard() {
    ObjectSpec o{"mooring_bollard", {}, {{Finish::Metal, {0.2f, 0.2f, 0.22f}}}};
    // No Paint call here: the single paint relies on the index Solids starts with.
    Solids& s = o.solids;
    s.Cylinder(Place::At(0, 0.3f, 0), 0.2f, 0.6f, 18, kNoCaps);
    s.Cylinder(Place::At(0, 0.64f, 0), 0.28f, 0.08f, 18, kBothCaps);
    return o;
}

ObjectSpec Crate() {
    ObjectSpec o{"crate", {}, {{Finish::Wood, {0.7f, 0.55f, 0.35f}}, {Finish::Wood, {0.5f, 0.36f, 0.2f}}}};
    Solids& s = o.solids;
    s.Paint(0);
    s.Box(Place::At(0, 0.4f, 0), {0.8f, 0.8f, 0.8f}, kNoBottom);
    s.Paint(1);
    for (float y : {0.1f, 0.7f})
        s.Box(Place::At(0, y, 0), {0.84f, 0.08f, 0.84f}, kAllFaces & ~(kTop | kBottom));
    return o;
}

// Back yard: a garden shed with a pitched roof, and a planter with a shrub.
ObjectSpec Shed() {
    ObjectSpec o{"shed",
                 {},
                 {{Finish::Boards, {0.55f, 0.38f, 0.24f}},
                  {Finish::Plastic, {0.2f, 0.2f, 0.22f}},
                  {Finish::Wood, {0.35f, 0.25f, 0.16f}}}};
    Solids& s = o.solids;
    s.Paint(0);
    s.Box(Place::At(0, 1.0f, 0), {2.4f, 2.0f, 1.8f}, kNoBottom & ~kTop);
    s.Extrusion(Place::At(0, 0, 0).Turned({0, 1, 0}, 90), {{-1.25f, 2.0f}, {1.25f, 2.0f}, {0.0f, 2.7f}}, 1.8f,
                1u, {0, 0, 0});
    s.Paint(1);
    for (float side : {-1.0f, 1.0f}) {
        // The tilt follows the gable: it rises 0.7 over 1.25, and atan(0.56) is about 29.2
        // degrees. The centre is set so that the panel's underside rests on that slope, so a new
        // roof height needs a new angle and centre as well.
        s.Box(Place::At(side * 0.65f, 2.36f, 0).Turned({0, 0, 1}, side * -29.2f), {1.5f, 0.04f, 2.0f});
    }
    s.Paint(2);
    s.Box(Place::At(0.4f, 0.9f, -0.91f), {0.8f, 1.8f, 0.03f}, kAllFaces & ~kFront);
    return o;
}

ObjectSpec Planter() {
    ObjectSpec o{
        "planter", {}, {{Finish::Stone, {0.7f, 0.45f, 0.32f}}, {Finish::Leaves, {0.25f, 0.5f, 0.2f}}}};
    Solids& s = o.solids;
    s.Paint(0);
    s.Frustum(Place::At(0, 0.25f, 0), 0.25f, 0.35f, 0.5f, 20, kTopCap, 0.3f);
    s.Paint(1);
    // The shrub starts at y = 0.35, inside the pot, and is about 0.31 in radius at the rim,
    // leaving some 4 cm of stone showing around it.
    s.Ellipsoid(Place::At(0, 0.75f, 0), {0.4f, 0.4f, 0.4f}, 18, 10);
    return o;
}

}  // namespace

// The builders are local to this source file, so a new prop reaches the baker only once it is
// listed here.
std::vector<ObjectMaker> PropObjects() {
    return {LampPost, WheelieBin, Bollard, Tree, FlowerBed, MooringBollard, Crate, Shed, Planter};
}

}  // namespace jw::bake
