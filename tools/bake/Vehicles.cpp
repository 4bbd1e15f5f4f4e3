// The washable vehicles: three cars, a van, a motorbike, a bicycle and a boat on its trestles. Each
// stands on y = 0 with its nose along +z; profiles are drawn side on (z to the right, y up).
#include "Objects.hpp"

namespace jw::bake {
namespace {

using V2 = glm::vec2;
constexpr unsigned kNoBottom = kAllFaces & ~kBottom;
const Place kOrigin = Place::At(0, 0, 0);

// Paint slots shared by the road vehicles.
enum : uint8_t { kBody, kGlass, kTyre, kChrome, kHeadlight, kTaillight, kTrim, kPlate, kSeat };

std::vector<PaintSpec> RoadPaints(glm::vec3 body) {
    return {{Finish::Paint, body},
            {Finish::Glass, {0.1f, 0.14f, 0.19f}},
            {Finish::Rubber, {0.09f, 0.09f, 0.1f}},
            {Finish::Chrome, {0.78f, 0.8f, 0.84f}},
            {Finish::Lamp, {1.0f, 0.95f, 0.78f}},
            {Finish::Lamp, {0.8f, 0.08f, 0.06f}},
            {Finish::Plastic, {0.14f, 0.14f, 0.15f}},
            {Finish::Plastic, {0.95f, 0.93f, 0.85f}},
            {Finish::Fabric, {0.12f, 0.11f, 0.1f}}};
}

// Four wheels with hub caps; only the outer side of each wheel shows.
void Wheels(Solids& s, float halfTrack, float radius, float width, float front, float rear) {
    for (float x : {-halfTrack, halfTrack}) {
        const unsigned outer = x > 0 ? kTopCap : kBottomCap;  // along x the top cap faces +x
        const float side = x > 0 ? 1.0f : -1.0f;
        for (float z : {rear, front}) {
            s.Paint(kTyre);
            s.Cylinder(Place::At(x, radius, z).AlongX(), radius, width, 28, outer);
            s.Paint(kChrome);
            s.Cylinder(Place::At(x + side * (width * 0.5f + 0.01f), radius, z).AlongX(), radius * 0.55f,
                       0.02f, 18, outer);
        }
    }
}

// Lamps, bumpers and plates at both ends of a body running from z = rear to z = front.
void Ends(Solids& s, float halfWidth, float front, float rear, float lampY, float bumperY) {
    s.Paint(kTrim);
    s.Box(Place::At(0, bumperY, front + 0.03f), {halfWidth * 2 - 0.06f, 0.2f, 0.12f}, kNoBottom & ~kBack);
    s.Box(Place::At(0, bumperY, rear - 0.03f), {halfWidth * 2 - 0.06f, 0.2f, 0.12f}, kNoBottom & ~kFront);
    for (float x : {-halfWidth + 0.3f, halfWidth - 0.3f}) {
        s.Paint(kHeadlight);
        s.Box(Place::At(x, lampY, front + 0.015f), {0.34f, 0.13f, 0.03f}, kAllFaces & ~kBack);
        s.Paint(kTaillight);
        s.Box(Place::At(x, lampY, rear - 0.015f), {0.26f, 0.15f, 0.03f}, kAllFaces & ~kFront);
    }
    s.Paint(kPlate);
    s.Box(Place::At(0, bumperY + 0.2f, front + 0.01f), {0.52f, 0.12f, 0.02f}, kAllFaces & ~kBack);
    s.Box(Place::At(0, bumperY + 0.2f, rear - 0.01f), {0.52f, 0.12f, 0.02f}, kAllFaces & ~kFront);
}

void Mirrors(Solids& s, float halfWidth, float y, float z) {
    s.Paint(kTrim);
    for (float x : {-halfWidth - 0.05f, halfWidth + 0.05f}) s.Box(Place::At(x, y, z), {0.1f, 0.1f, 0.06f});
}

// A car: a lower body and a glass cabin whose roof is body coloured.
ObjectSpec Car(const char* name, glm::vec3 colour, const std::vector<V2>& body, float width,
               const std::vector<V2>& cabin, float wheelRadius, float wheelbase) {
    ObjectSpec o{name, {}, RoadPaints(colour)};
    Solids& s = o.solids;
    s.Paint(kBody);
    s.Extrusion(kOrigin, body, width, 1u);
    s.Paint(kGlass);
    s.Extrusion(kOrigin, cabin, width - 0.14f, 1u, {kBody, kGlass, kBody, kGlass});
    // A pillar between the front and rear side windows.
    s.Paint(kBody);
    const float pillarZ = (cabin[0].x + cabin[1].x) * 0.5f - 0.2f, cabinHeight = cabin[2].y - cabin[0].y;
    for (float x : {-1.0f, 1.0f}) {
        const unsigned outside = kAllFaces & ~kBottom & ~(x > 0 ? kLeft : kRight);
        s.Box(Place::At(x * ((width - 0.14f) * 0.5f + 0.006f), cabin[0].y + cabinHeight * 0.5f, pillarZ),
              {0.012f, cabinHeight - 0.02f, 0.14f}, outside);
    }
    const float front = body[1].x, rear = body[0].x;
    Ends(s, width * 0.5f, front, rear, body[1].y + 0.28f, body[0].y + 0.06f);
    Mirrors(s, width * 0.5f - 0.07f, cabin[0].y + 0.08f, cabin[1].x - 0.15f);
    Wheels(s, width * 0.5f - 0.1f, wheelRadius, 0.22f, wheelbase * 0.5f, -wheelbase * 0.5f);
    return o;
}

ObjectSpec Hatchback() {
    return Car("car_hatch", {0.95f, 0.72f, 0.12f},
               {{-1.9f, 0.3f}, {1.9f, 0.3f}, {1.9f, 0.72f}, {1.55f, 0.95f}, {-1.9f, 0.95f}}, 1.7f,
               {{-1.85f, 0.95f}, {0.95f, 0.95f}, {0.3f, 1.5f}, {-1.72f, 1.5f}}, 0.3f, 2.5f);
}

ObjectSpec Sedan() {
    return Car("car_sedan", {0.16f, 0.3f, 0.62f},
               {{-2.3f, 0.32f}, {2.3f, 0.32f}, {2.3f, 0.7f}, {2.0f, 0.82f}, {-2.3f, 0.86f}}, 1.8f,
               {{-1.3f, 0.86f}, {1.0f, 0.84f}, {0.3f, 1.4f}, {-0.85f, 1.4f}}, 0.32f, 2.9f);
}

// A pickup: a cab up front and an open load bed behind, with high wheels.
ObjectSpec Pickup() {
    ObjectSpec o = Car("pickup", {0.72f, 0.12f, 0.1f},
                       {{-2.6f, 0.42f}, {2.6f, 0.42f}, {2.6f, 0.9f}, {2.3f, 1.05f}, {-2.6f, 1.05f}}, 1.9f,
                       {{-0.1f, 1.05f}, {1.45f, 1.05f}, {1.0f, 1.72f}, {0.0f, 1.75f}}, 0.4f, 3.4f);
    Solids& s = o.solids;
    s.Paint(kBody);
    for (float x : {-0.92f, 0.92f})
        s.Box(Place::At(x, 1.22f, -1.33f), {0.06f, 0.34f, 2.46f}, kAllFaces & ~kBottom);
    s.Box(Place::At(0, 1.22f, -2.57f), {1.78f, 0.34f, 0.06f}, kAllFaces & ~kBottom);
    return o;
}

// A delivery van: one tall body with a raked windscreen, side and back windows.
ObjectSpec Van() {
    ObjectSpec o{"van", {}, RoadPaints({0.93f, 0.93f, 0.9f})};
    Solids& s = o.solids;
    const std::vector<V2> body = {
        {-2.4f, 0.36f}, {2.4f, 0.36f}, {2.45f, 0.95f}, {1.75f, 1.95f}, {-2.4f, 2.1f}};
    s.Paint(kBody);
    s.Extrusion(kOrigin, body, 1.96f, 1u);
    s.Paint(kGlass);
    EdgePanel(s, kOrigin, body[2], body[3], {0.3f, 0.95f}, 1.76f, 0.015f);
    for (float x : {-0.99f, 0.99f}) {
        const unsigned outside = kAllFaces & ~(x > 0 ? kLeft : kRight);
        s.Box(Place::At(x, 1.55f, 1.3f), {0.02f, 0.42f, 0.7f}, outside);
    }
    for (float x : {-0.45f, 0.45f})
        s.Box(Place::At(x, 1.6f, -2.41f), {0.7f, 0.5f, 0.02f}, kAllFaces & ~kFront);
    // A blue band along both sides, the trader's colour.
    s.Paint(kSeat + 1);
    o.paints.push_back({Finish::Paint, {0.12f, 0.36f, 0.75f}});
    for (float x : {-0.985f, 0.985f}) {
        const unsigned outside = kAllFaces & ~(x > 0 ? kLeft : kRight);
        s.Box(Place::At(x, 1.05f, -0.4f), {0.015f, 0.22f, 3.6f}, outside);
    }
    Ends(s, 0.98f, 2.45f, -2.4f, 0.85f, 0.42f);
    Mirrors(s, 0.98f, 1.3f, 1.6f);
    Wheels(s, 0.88f, 0.36f, 0.24f, 1.6f, -1.55f);
    return o;
}

// A motorbike upright on its stand: two wheels, tank, seat, engine, fork and bars.
ObjectSpec Motorbike() {
    ObjectSpec o{"motorbike", {}, RoadPaints({0.85f, 0.1f, 0.12f})};
    Solids& s = o.solids;
    for (float z : {-0.72f, 0.72f}) {
        s.Paint(kTyre);
        s.Cylinder(Place::At(0, 0.32f, z).AlongX(), 0.32f, 0.12f, 28, kBothCaps);
        s.Paint(kChrome);
        s.Cylinder(Place::At(0, 0.32f, z).AlongX(), 0.12f, 0.14f, 16, kBothCaps);
    }
    s.Paint(kTrim);
    s.Box(Place::At(0, 0.5f, 0.0f), {0.3f, 0.34f, 0.46f}, kAllFaces);
    s.Paint(kBody);
    s.Ellipsoid(Place::At(0, 0.86f, 0.22f), {0.17f, 0.12f, 0.3f}, 24, 12);
    s.Box(Place::At(0, 0.76f, -0.6f), {0.16f, 0.06f, 0.36f});
    s.Box(Place::At(0, 0.7f, 0.72f), {0.15f, 0.03f, 0.42f});
    s.Paint(kSeat);
    s.Box(Place::At(0, 0.8f, -0.28f), {0.26f, 0.08f, 0.5f}, kAllFaces & ~kBottom);
    s.Paint(kChrome);
    for (float x : {-0.09f, 0.09f}) Tube(s, {x, 0.34f, 0.72f}, {x, 0.98f, 0.56f}, 0.026f, 10, kNoCaps);
    Tube(s, {-0.36f, 1.02f, 0.52f}, {0.36f, 1.02f, 0.52f}, 0.02f, 10, kBothCaps);
    Tube(s, {0.19f, 0.3f, 0.2f}, {0.19f, 0.36f, -0.75f}, 0.045f, 12, kBottomCap);
    Tube(s, {0.0f, 0.55f, -0.15f}, {0.0f, 0.36f, -0.72f}, 0.03f, 10, kNoCaps);
    s.Paint(kHeadlight);
    s.Cylinder(Place::At(0, 0.92f, 0.66f).AlongZ(), 0.09f, 0.08f, 18, kTopCap);
    s.Paint(kTrim);
    Tube(s, {-0.16f, 0.3f, -0.1f}, {-0.3f, 0.016f, -0.15f}, 0.015f, 8, kBottomCap);
    return o;
}

// A town bicycle: hoop wheels with a few spokes, a diamond frame, saddle and bars.
ObjectSpec Bicycle() {
    ObjectSpec o{"bicycle", {}, RoadPaints({0.1f, 0.6f, 0.58f})};
    Solids& s = o.solids;
    const glm::vec3 crank(0, 0.34f, 0), rear(0, 0.34f, -0.52f), front(0, 0.34f, 0.55f);
    const glm::vec3 seat(0, 0.86f, -0.14f), head(0, 0.84f, 0.42f), headLow(0, 0.7f, 0.45f);
    for (const glm::vec3& hub : {rear, front}) {
        s.Paint(kTyre);
        s.Frustum(Place::At(hub.x, hub.y, hub.z).AlongX(), 0.34f, 0.34f, 0.04f, 40, kBothCaps, 0.3f);
        s.Paint(kChrome);
        s.Cylinder(Place::At(hub.x, hub.y, hub.z).AlongX(), 0.03f, 0.1f, 10, kBothCaps);
        for (float angle : {0.0f, 60.0f, 120.0f}) {
            s.Box(Place::At(hub.x, hub.y, hub.z).Turned({1, 0, 0}, angle), {0.006f, 0.6f, 0.006f});
        }
    }
    s.Paint(kBody);
    Tube(s, crank, seat, 0.02f, 10, kNoCaps);
    Tube(s, seat, head, 0.018f, 10, kNoCaps);
    Tube(s, crank, headLow, 0.022f, 10, kNoCaps);
    Tube(s, head + glm::vec3(0, 0.06f, -0.02f), front, 0.018f, 10, kNoCaps);
    for (float x : {-0.04f, 0.04f}) {
        Tube(s, crank, rear + glm::vec3(x, 0, 0), 0.013f, 8, kNoCaps);
        Tube(s, seat, rear + glm::vec3(x, 0, 0), 0.012f, 8, kNoCaps);
    }
    s.Paint(kChrome);
    Tube(s, seat, seat + glm::vec3(0, 0.1f, -0.02f), 0.014f, 8, kNoCaps);
    Tube(s, head + glm::vec3(0, 0.06f, -0.02f), {0, 1.0f, 0.38f}, 0.016f, 8, kNoCaps);
    Tube(s, {-0.28f, 1.0f, 0.38f}, {0.28f, 1.0f, 0.38f}, 0.014f, 8, kBothCaps);
    s.Cylinder(Place::At(0.04f, 0.34f, 0).AlongX(), 0.1f, 0.015f, 24, kBothCaps);
    s.Paint(kSeat);
    s.Box(Place::At(0, 0.98f, -0.17f), {0.13f, 0.05f, 0.26f});
    for (float x : {-0.33f, 0.33f}) s.Box(Place::At(x, 1.0f, 0.38f), {0.1f, 0.035f, 0.035f});
    s.Paint(kTrim);
    Tube(s, {-0.05f, 0.34f, -0.1f}, {-0.2f, 0.013f, -0.14f}, 0.012f, 8, kBottomCap);
    return o;
}

// A small motor boat laid up on two trestles: pointed bow, wooden deck, console and an outboard.
ObjectSpec Boat() {
    ObjectSpec o{"boat", {}, RoadPaints({0.96f, 0.96f, 0.94f})};
    o.paints.push_back({Finish::Wood, {0.72f, 0.52f, 0.3f}});  // 9: deck and trestles
    o.paints.push_back({Finish::Paint, {0.1f, 0.28f, 0.6f}});  // 10: the rub rail
    Solids& s = o.solids;
    // The hull's plan, swept upward: local x turns to the object's y; profile (z, -x).
    const Place hull = Place::At(0, 0.9f, 0).Turned({0, 0, 1}, 90);
    const std::vector<V2> plan = {
        {-2.4f, 0.95f}, {-2.4f, -0.95f}, {1.2f, -0.95f}, {2.6f, 0.0f}, {1.2f, 0.95f}};
    s.Paint(9);
    s.Extrusion(hull, plan, 0.9f, 0, {kBody, kBody, kBody, kBody, kBody});
    std::vector<V2> rail;
    for (const V2& p : plan) rail.push_back(p * V2(1.012f, 1.03f));
    s.Paint(10);
    s.Extrusion(Place::At(0, 1.22f, 0).Turned({0, 0, 1}, 90), rail, 0.08f);
    s.Paint(kBody);
    s.Box(Place::At(0, 1.65f, 0.2f), {1.0f, 0.6f, 0.9f}, kNoBottom);
    s.Paint(kGlass);
    s.Box(Place::At(0, 2.1f, 0.62f).Turned({1, 0, 0}, -25), {0.95f, 0.34f, 0.03f});
    s.Paint(kSeat);
    s.Box(Place::At(0, 1.55f, -1.5f), {1.5f, 0.4f, 0.5f}, kNoBottom);
    s.Paint(kTrim);
    s.Box(Place::At(0, 1.4f, -2.6f), {0.34f, 0.7f, 0.36f}, kAllFaces);
    Tube(s, {0, 1.05f, -2.6f}, {0, 0.55f, -2.6f}, 0.05f, 10, kBottomCap);
    s.Paint(9);
    for (float z : {-1.2f, 1.0f}) s.Box(Place::At(0, 0.225f, z), {1.5f, 0.45f, 0.3f}, kNoBottom);
    return o;
}

}  // namespace

std::vector<ObjectMaker> VehicleObjects() {
    return {Hatchback, Sedan, Pickup, Van, Motorbike, Bicycle, Boat};
}

}  // namespace jw::bake
