/*
 * Prepares a level as soon as its object is created: it places the player, starts the countdown
 * flag, gathers one material per dirty object and clears the cleaned share shown on the HUD bar.
 * The gathered materials are used later, when GlowingDirtArea starts a timed flash that rescales
 * their emission twice.
 */
#include "progress/Level.hpp"

#include <algorithm>

#include "core/WasherGun.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "progress/GameplaySettings.hpp"

namespace jw {

namespace {

constexpr const char* kEmissionColor = "_EmissionColor";
constexpr float kFlashStrongest = 4.0f;
constexpr float kSettledStrongest = 0.6f;

}  // namespace

void Level::Describe(TypeBuilder<Level>& t) {
    t.Field("dirtObjects", &Level::dirtObjects);
    t.Field("playerParentObj", &Level::playerParentObj).Required();
    t.Field("objectToBeCleanedAt_Level", &Level::objectToBeCleanedAt_Level);
    t.Field("playerPos", &Level::playerPos).Required();
    t.Field("mgr", &Level::mgr);
    t.Field("materials", &Level::materials);
    t.Operation("GlowingDirtArea", &Level::GlowingDirtArea);
}

void Level::OnCreate() {
    PlacePlayer();
    // A live manager replaces whatever the scene put in mgr; without one, the old reference stays.
    if (GameManager* manager = GameManager::Instance())
        mgr = manager;
    else
        Log::Error("Instance not Loaded", this);
    GameplaySettings::isTimeStart = true;
    CollectMaterials();
    WasherGun::newPercentageHasBeenCleaned = 0;
}

// Both references are looked up before the check, so two gaps are reported in one go, and the
// player is never moved halfway.
void Level::PlacePlayer() {
    SceneObject* player = missing_.Need(playerParentObj, "playerParentObj");
    SceneObject* start = missing_.Need(playerPos, "playerPos");
    if (player == nullptr || start == nullptr) return;
    player->GetTransform().Position(start->GetTransform().Position());
    player->GetTransform().Rotation(start->GetTransform().Rotation());
}

void Level::CollectMaterials() {
    // Same index as the dirty object; empty where an object has no renderer. The renderer's own
    // instance is the one the object's dirt surface shows its mask through.
    materials.assign(dirtObjects.size(), nullptr);
    for (size_t i = 0; i < dirtObjects.size(); ++i)
        if (SceneObject* dirty = dirtObjects[i].Get())
            if (auto* renderer = dirty->Get<MeshRenderer>()) materials[i] = renderer->GetMaterial();
}

void Level::GlowingDirtArea() {
    StartRoutine(EmissionFlash());
}

// The second step scales what the first one left, which works because ScaleEmission aims at an
// absolute strength and not at a factor.
Routine Level::EmissionFlash() {
    co_await Wait{0.1f};
    ScaleEmission(kFlashStrongest);
    co_await Wait{2.0f};
    ScaleEmission(kSettledStrongest);
}

// Brings the largest channel to the given strength and keeps the hue. With 4, (0.5, 0.25, 0) has k
// = 8 and becomes (4, 2, 0); with 0.6 after that, k = 0.15 gives (0.6, 0.3, 0). Alpha is
// multiplied by k as well.
void Level::ScaleEmission(float strongest) {
    for (const MaterialPtr& m : materials) {
        if (!m) continue;
        const Color c = m->GetColor(kEmissionColor);
        const float largest = std::max({c.r, c.g, c.b});
        // No colour to scale: a black (or nonsensical) emission stays as it is.
        if (!(largest > 0)) continue;
        const float k = strongest / largest;
        m->SetColor(kEmissionColor, {c.r * k, c.g * k, c.b * k, c.a * k});
    }
}

}  // namespace jw
