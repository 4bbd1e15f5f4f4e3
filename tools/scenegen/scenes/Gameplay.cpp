// The four gameplay scenes, "gameplay_0" to "gameplay_3" (build indices 2 to 5): each mode's place
// with its walls, props, light and sky, its levels expanded from LevelTable.cpp, the first-person
// player with the five guns (each with its own brush, ray fan, water use and reach), the shared HUD (Hud.cpp)
// and the level-play shell and panels (Panels.cpp).
// Mode 0's levels stand side by side along one street, dressed by a LevelManager.
#include <fmt/format.h>

#include <cmath>

#include "CopiedObjects.hpp"
#include "GeneratedScenes.hpp"
#include "Hud.hpp"
#include "LevelTable.hpp"
#include "Panels.hpp"

namespace jw::scenegen {
namespace {

using Node = SceneBuilder::Node;

Value Numbers(std::initializer_list<float> values) {
    Value::Array a;
    for (float v : values) a.emplace_back(v);
    return a;
}

// What sets the guns apart in play: brush side in mask texels (64 a metre; at most 24, so a stamp never
// reaches past the 12-texel gap between a mask's islands), water per second, reach, and which of the
// nozzle's ray points it fires through (the rig's fan across the nozzle: Ray 0 to Ray 4 from -0.06 to
// 0.06 a metre out, Ray 2 in the middle, Ray 6 and Ray 7 at -0.09 and 0.09, Ray 5 and Ray 8 at -0.12
// and 0.12). A better gun stamps a wider swath for less water. The middle ray comes last: the object
// the last ray hits is the one whose progress shows, and that is the one the player aims at.
struct GunPlay {
    float brush;
    float water;
    float reach;
    std::vector<int> rays;
};
const GunPlay kGuns[5] = {
    {16, 0.005f, 8, {1, 3, 2}},                      // three rays, 0.06 across
    {18, 0.0045f, 9, {0, 4, 2}},                     // three rays, 0.12 across
    {20, 0.004f, 9, {0, 1, 3, 4, 2}},                // five rays, 0.12 across
    {22, 0.0036f, 10, {6, 0, 1, 3, 4, 7, 2}},        // seven rays, 0.18 across
    {24, 0.0032f, 10, {5, 6, 0, 1, 3, 4, 7, 8, 2}},  // nine rays, 0.24 across
};

Value RayPoints(const GunPlay& gun) {
    Value::Array points;
    for (int ray : gun.rays) points.emplace_back(fmt::format("Nozzle/Ray Points/Ray {}", ray));
    return points;
}

// The player's washable-free room: mode 0's street is long, the other places square.
struct Room {
    float halfX, halfZ;
};
Room RoomOf(int mode) {
    return mode == 0 ? Room{32, 9} : Room{11, 11};
}

Vec3 SlotPosition(int mode, int level) {
    return mode == 0 ? Vec3{-27.0f + 6.0f * static_cast<float>(level), 0, 1.5f} : Vec3{0, 0, 0};
}

void Ground(SceneBuilder& b, Node place, const std::string& p, float shiftZ) {
    Node ground = place.Child("Ground").Position({0, 0, shiftZ});
    ground.Add("MeshRenderer")
        .Set("mesh", "meshes/places/ground_large.glb")
        .Set("material", "materials/places/" + p + "_ground.json");
    ground.Add("BoxCollider").Set("center", Numbers({0, -0.5f, 0})).Set("size", Numbers({80, 1, 40}));
    (void)b;
}

// Wall sections round the room; their colliders stand 3 m tall, so low hedges and quay walls hold too.
// Each side is split into whole sections, each a little shorter than the 10 m model where the side is
// not a multiple of it, so the sides meet at the corners and leave the player no way out.
void Walls(Node place, const std::string& p, Room room) {
    constexpr float kSection = 10;
    int n = 0;
    const auto side = [&](float half, auto at, float yaw) {
        const int count = static_cast<int>(std::ceil(2 * half / kSection));
        const float length = 2 * half / static_cast<float>(count);
        for (int i = 0; i < count; ++i) {
            const float along = -half + length * (static_cast<float>(i) + 0.5f);
            Node wall = place.Child(fmt::format("Wall {}", ++n)).Position(at(along)).Euler({0, yaw, 0});
            if (length != kSection) wall.Scale({length / kSection, 1, 1});
            wall.Add("MeshRenderer")
                .Set("mesh", "meshes/places/" + p + "_wall.glb")
                .Set("material", "materials/places/" + p + "_wall.json");
            wall.Add("BoxCollider").Set("center", Numbers({0, 1.5f, 0})).Set("size", Numbers({kSection, 3, 0.4f}));
        }
    };
    for (const float z : {room.halfZ, -room.halfZ}) side(room.halfX, [&](float x) { return Vec3{x, 0, z}; }, 0);
    for (const float x : {room.halfX, -room.halfX}) side(room.halfZ, [&](float z) { return Vec3{x, 0, z}; }, 90);
}

struct PropPlace {
    const char* prop;
    Vec3 at;
    float yaw;
    Vec3 box;  // collider size; its centre is half its height up
};

const std::vector<PropPlace>& PropsOf(int mode) {
    static const std::vector<PropPlace> kProps[kModes] = {
        {{"lamp_post", {-24, 0, 7.8f}, 0, {0.3f, 4.4f, 0.3f}},
         {"lamp_post", {-6, 0, 7.8f}, 0, {0.3f, 4.4f, 0.3f}},
         {"lamp_post", {12, 0, 7.8f}, 0, {0.3f, 4.4f, 0.3f}},
         {"lamp_post", {30, 0, 7.8f}, 0, {0.3f, 4.4f, 0.3f}},
         {"wheelie_bin", {-15, 0, 8.2f}, 0, {0.6f, 1.1f, 0.8f}},
         {"wheelie_bin", {-14.2f, 0, 8.2f}, 10, {0.6f, 1.1f, 0.8f}},
         {"wheelie_bin", {21, 0, 8.2f}, -5, {0.6f, 1.1f, 0.8f}},
         {"bollard", {-31, 0, -8}, 0, {0.25f, 0.9f, 0.25f}},
         {"bollard", {31, 0, -8}, 0, {0.25f, 0.9f, 0.25f}}},
        {{"tree", {-8, 0, 8}, 0, {0.5f, 5, 0.5f}},
         {"tree", {8, 0, 8.5f}, 40, {0.5f, 5, 0.5f}},
         {"tree", {-8.5f, 0, -8}, 80, {0.5f, 5, 0.5f}},
         {"flower_bed", {0, 0, 9.5f}, 0, {2.4f, 0.5f, 1.2f}},
         {"flower_bed", {9.5f, 0, -3}, 90, {1.2f, 0.5f, 2.4f}},
         {"lamp_post", {9.5f, 0, -9.5f}, 0, {0.3f, 4.4f, 0.3f}}},
        {{"mooring_bollard", {-7, 0, 10}, 0, {0.6f, 0.7f, 0.6f}},
         {"mooring_bollard", {0, 0, 10}, 0, {0.6f, 0.7f, 0.6f}},
         {"mooring_bollard", {7, 0, 10}, 0, {0.6f, 0.7f, 0.6f}},
         {"crate", {-9.5f, 0, -9.5f}, 10, {0.85f, 0.8f, 0.85f}},
         {"crate", {-8.6f, 0, -9.6f}, -5, {0.85f, 0.8f, 0.85f}},
         {"crate", {-9.1f, 0.8f, -9.5f}, 30, {0.85f, 0.8f, 0.85f}},
         {"lamp_post", {9.5f, 0, -9.5f}, 0, {0.3f, 4.4f, 0.3f}}},
        {{"shed", {-8.5f, 0, 8.5f}, 180, {2.5f, 2.7f, 2}},
         {"planter", {8, 0, 9.5f}, 0, {0.7f, 1.1f, 0.7f}},
         {"planter", {9.5f, 0, 8}, 0, {0.7f, 1.1f, 0.7f}},
         {"flower_bed", {9.5f, 0, -6}, 90, {1.2f, 0.5f, 2.4f}},
         {"tree", {-9, 0, -9}, 0, {0.5f, 5, 0.5f}}},
    };
    return kProps[mode];
}

void Props(Node place, int mode) {
    int n = 0;
    for (const PropPlace& prop : PropsOf(mode)) {
        Node node =
            place.Child(fmt::format("{} {}", prop.prop, ++n)).Position(prop.at).Euler({0, prop.yaw, 0});
        node.Add("MeshRenderer")
            .Set("mesh", fmt::format("meshes/{}.glb", prop.prop))
            .Set("material", fmt::format("materials/props/{}.json", prop.prop));
        node.Add("BoxCollider")
            .Set("center", Numbers({0, prop.box.y * 0.5f, 0}))
            .Set("size", Numbers({prop.box.x, prop.box.y, prop.box.z}));
    }
}

void Place(SceneBuilder& b, int mode) {
    const ModeLook& look = ModeLookOf(mode);
    const std::string p = look.place;
    Node place = b.Root("Place");
    // The harbour's ground ends at its quay wall; open water lies beyond.
    const bool harbour = p == "harbour";
    Ground(b, place, p, harbour ? -9.0f : 0.0f);
    Walls(place, p, RoomOf(mode));
    Props(place, mode);
    if (harbour) {
        Node water = place.Child("Water").Position({0, -0.6f, 26}).Euler({90, 0, 0}).Scale({80, 30, 1});
        water.Add("MeshRenderer")
            .Set("mesh", "meshes/quad.glb")
            .Set("material", "materials/places/harbour_water.json");
    }
}

// A washable object as the level shows it: dirty (with its dirt surface) or clean.
Node Washable(Node parent, const std::string& name, const LevelEntry& e, bool dirty, int variant) {
    Node node = parent.Child(name).Euler({0, e.yaw, 0});
    const std::string mesh = fmt::format("meshes/{}.glb", e.object);
    node.Add("MeshRenderer")
        .Set("mesh", mesh)
        .Set("material", fmt::format("materials/objects/{}_{}.json", e.object, dirty ? e.dirt : "clean"));
    node.Add("MeshCollider").Set("mesh", mesh);
    if (dirty && variant > 0) {
        node.Add("ObjectDirt")
            .Set("dirtMaskTextureBase",
                 fmt::format("textures/objects/{}_{}{}.png", e.object, e.dirt, variant))
            .Set("remainingDirtGlowColor", Numbers({1, 0.8f, 0.2f, 1}))
            .Set("remainingDirtGlowAmountTimeSpeed", 2.0f);
    }
    return node;
}

struct BuiltLevels {
    Value::Array levels, dirty, clean;
    std::vector<SceneBuilder::Part> parts;
};

BuiltLevels Levels(SceneBuilder& b, int mode) {
    BuiltLevels built;
    Node root = b.Root("Levels");
    const std::vector<LevelEntry>& table = ModeLevels(mode);
    for (size_t i = 0; i < table.size(); ++i) {
        const LevelEntry& e = table[i];
        Node level = root.Child(fmt::format("Level {}", i + 1))
                         .Active(false)
                         .Position(SlotPosition(mode, static_cast<int>(i)));
        Node start = level.Child("Start").Position({0, 0, mode == 0 ? -6.5f : -7.0f});
        Node dirty = Washable(level, "Dirty", e, true, 1 + static_cast<int>(i % 2));
        Node clean = Washable(level, "Clean", e, false, 0).Active(false);
        built.parts.push_back(level.Add("Level")
                                  .Set("dirtObjects", Value::Array{dirty.Ref()})
                                  .Set("playerPos", start.Ref())
                                  .Set("objectToBeCleanedAt_Level", e.goal));
        built.levels.push_back(level.Ref());
        built.dirty.push_back(dirty.Ref());
        built.clean.push_back(clean.Ref());
    }
    return built;
}

// Mode 0: a dirty and a clean copy of every level's object in its bay, all hidden until the level
// manager shows the ones before and after the current level.
void Street(SceneBuilder& b, Node game) {
    Node root = b.Root("Street Display");
    Value::Array dirty, clean;
    const std::vector<LevelEntry>& table = ModeLevels(0);
    for (size_t i = 0; i < table.size(); ++i) {
        Node bay = root.Child(fmt::format("Bay {}", i + 1)).Position(SlotPosition(0, static_cast<int>(i)));
        dirty.push_back(Washable(bay, "Dirty", table[i], true, 0).Active(false).Ref());
        clean.push_back(Washable(bay, "Clean", table[i], false, 0).Active(false).Ref());
    }
    root.Add("LevelManager")
        .Set("dirtObjects", dirty)
        .Set("cleanObjetcs", clean)
        .Set("gameManager", game.Ref());
}

void Gameplay(SceneBuilder& b, int mode) {
    const ModeLook& look = ModeLookOf(mode);
    CopiedObjects rig(b, "parts/sandbox_yard");
    Node game = GameRoot(b);
    Node sun = b.Root("Sun").Euler({look.sunEuler[0], look.sunEuler[1], look.sunEuler[2]});
    sun.Add("Light").Set("intensity", 1.05f).Set("ambientIntensity", look.ambient);
    LevelSounds(b);
    Place(b, mode);
    BuiltLevels levels = Levels(b, mode);
    if (mode == 0) Street(b, game);
    LevelPlay levelPlay = LevelPlayRoot(b, game);
    levelPlay.settings.Set("levels", levels.levels).Set("timeRemaining", look.countdown);
    levelPlay.manager.Set("dirtObjects", levels.dirty).Set("cleanObjects", levels.clean);
    Hud hud = BuildHud(b, HudOptions{true});
    LevelPanels(hud, levelPlay.play);
    rig.Patch("Player/Body/Eye", "Camera", "clearColor",
              Numbers({look.sky[0], look.sky[1], look.sky[2], look.sky[3]}));
    // Override values are paths from the gun they change (five levels down) to the HUD.
    const std::string canvas = "../../../../../Canvas";
    for (int g = 0; g < 5; ++g) {
        const std::string gun = fmt::format("Player/Body/Eye/Weapon Sway/Gun {}", g);
        const GunPlay& play = kGuns[g];
        rig.Patch(gun, "WasherGun", "totalObjectPercentgeText", canvas + "/Progress/Object Percent");
        rig.Patch(gun, "WasherGun", "gameplayUi", canvas);
        rig.Patch(gun, "WasherGun", "brushLength", play.brush);
        rig.Patch(gun, "WasherGun", "brushWidth", play.brush);
        rig.Patch(gun, "WasherGun", "brushOpacity", 1.0f);
        rig.Patch(gun, "WasherGun", "waterDecreaseRate", play.water);
        rig.Patch(gun, "WasherGun", "raycastDistance", play.reach);
        rig.Patch(gun, "WasherGun", "rayHits", RayPoints(play));
    }
    Node player = rig.CopyRoot("Player");
    for (SceneBuilder::Part& level : levels.parts)
        level.Set("playerParentObj", player.Ref()).Set("mgr", game.Ref());
    BuildTurnDeviceScreen(b);
}

const bool registered = [] {
    AddScene("gameplay_0", [](SceneBuilder& b) { Gameplay(b, 0); });
    AddScene("gameplay_1", [](SceneBuilder& b) { Gameplay(b, 1); });
    AddScene("gameplay_2", [](SceneBuilder& b) { Gameplay(b, 2); });
    AddScene("gameplay_3", [](SceneBuilder& b) { Gameplay(b, 3); });
    return true;
}();

}  // namespace
}  // namespace jw::scenegen
