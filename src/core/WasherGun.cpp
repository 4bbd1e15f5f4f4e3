/*
 * Turns held pressure into cleaned dirt and the cleaned dirt into progress figures. Two routines
 * started on enable do the work side by side: the ray pass stamps the brush and leaves the surface
 * it hit in objectDirt, and the progress pass reads that surface and writes the shared whole
 * percentage. The frame step then sets that percentage against the level's goal, publishes the
 * completion and switches the jet. The steps meet only through these fields, so a frame may show a
 * percentage from a slightly earlier pass.
 */
#include "core/WasherGun.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/WaterUsage.hpp"
#include "core/WholePercent.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/time/Clock.hpp"
#include "player/MobileInput.hpp"
#include "progress/GameplayUi.hpp"
#include "progress/Level.hpp"

namespace jw {

float WasherGun::totalObjectPercentgeHasBeenCleanedTextValue = 0;
float WasherGun::newPercentageHasBeenCleaned = 0;

namespace {

constexpr float kRayPassInterval = 0.1f;
// A whole cleaned percentage at or above this counts as all clean.
constexpr float kPracticallyClean = 99.0f;

}  // namespace

void WasherGun::Describe(TypeBuilder<WasherGun>& t) {
    t.Static("newPercentageHasBeenCleaned", &WasherGun::newPercentageHasBeenCleaned);
    t.Static("totalObjectPercentgeHasBeenCleanedTextValue",
             &WasherGun::totalObjectPercentgeHasBeenCleanedTextValue);
    t.Field("dirtBrush", &WasherGun::dirtBrush).Required();
    t.Field("brushSize", &WasherGun::brushSize);
    t.Field("brushLength", &WasherGun::brushLength);
    t.Field("brushWidth", &WasherGun::brushWidth);
    t.Field("_particleSystem", &WasherGun::_particleSystem).Required();
    t.Field("waterLaser_Obj", &WasherGun::waterLaser_Obj).Required();
    t.Field("totalObjectPercentgeText", &WasherGun::totalObjectPercentgeText).Required();
    t.Field("shootOrigin", &WasherGun::shootOrigin).Required();
    t.Field("rayHits", &WasherGun::rayHits).Required();
    t.Field("raycastDistance", &WasherGun::raycastDistance);
    t.Field("updateInterval", &WasherGun::updateInterval);
    t.Field("waterDecreaseRate", &WasherGun::waterDecreaseRate);
    t.Field("nozzle", &WasherGun::nozzle).Required();
    t.Field("brushOpacity", &WasherGun::brushOpacity);
    t.Field("gameplayUi", &WasherGun::gameplayUi).Required();
    t.Field("level", &WasherGun::level);
    t.Field("objectToBeCleanedAt", &WasherGun::objectToBeCleanedAt);
    t.Field("allDirtCleaned", &WasherGun::allDirtCleaned);
    t.Field("objectDirt", &WasherGun::objectDirt);
    t.Field("isPlayParticle", &WasherGun::isPlayParticle);
    t.Field("dirtAmountPercentage", &WasherGun::dirtAmountPercentage);
    t.Field("mblInput", &WasherGun::mblInput);
    t.Operation("RotateNozzle", &WasherGun::RotateNozzle);
}

void WasherGun::OnFirstRun() {
    level = Object()->GetScene()->FindFirst<Level>();
}

void WasherGun::OnEnable() {
    if (MobileInput* input = MobileInput::Instance()) {
        missing_.Resolved("MobileInput.Instance");
        // The instance joined here is remembered, so OnDisable leaves the same event even if
        // another instance has taken its place by then.
        rotateSource_ = input;
        // The handler holds a bare this, so it must be removed before the gun goes away; the token
        // is what makes that possible.
        rotateToken_ = input->OnRotateCall.Add([this](bool isPressed) { RotateNozzle(isPressed); });
    } else {
        missing_.Missing("MobileInput.Instance",
                         "there are no touch controls in the scene for the rotate button");
    }
    // Recomputed on every enable, so brushLength and brushWidth are the values to set; anything
    // stored in brushSize before is overwritten.
    brushSize = {brushLength, brushWidth};
    // The interval is passed by value: a later change to updateInterval does not alter a loop that
    // is already running.
    StartRoutine(ProgressUpdate(updateInterval));
    StartRoutine(RayCastPass());
    mblInput = MobileInput::Instance();
}

void WasherGun::OnDisable() {
    // Token 0 stands for not joined, which is the case when no touch controls existed on enable.
    if (MobileInput* input = rotateSource_.Get(); input != nullptr && rotateToken_ != 0)
        input->OnRotateCall.Remove(rotateToken_);
    rotateSource_ = nullptr;
    rotateToken_ = 0;
}

void WasherGun::OnFrame() {
    // The goal is copied before PublishCompletion divides by it. Without a level the previous goal
    // stays in use.
    if (Level* active = level.Get())
        objectToBeCleanedAt = active->objectToBeCleanedAt_Level;
    else
        Log::Error("Level not Loaded.", this);
    PublishCompletion();
    MobileInput* input = missing_.Need(mblInput, "mblInput");
    // Missing touch controls count as pressure off, so a jet that is already running gets stopped.
    UpdateJet(input != nullptr && input->IsPressureOn());
}

void WasherGun::PublishCompletion() {
    // The cleaned percentage is measured against the goal: 45 cleaned with a goal of 90 gives 50,
    // and 90 or more gives the full 100.
    float completion = totalObjectPercentgeHasBeenCleanedTextValue / objectToBeCleanedAt * 100.0f;
    // Nothing cleaned against a goal of 0 (0 / 0) is not a completed level.
    if (std::isnan(completion)) completion = 0;
    // The cap also catches a positive percentage against a goal of 0, which divides to infinity
    // and is published as 100. It must follow the NaN test, because min would let a NaN in
    // completion through.
    newPercentageHasBeenCleaned = std::min(completion, 100.0f);
    GameplayUi* hud = missing_.Need(gameplayUi, "gameplayUi");
    if (hud == nullptr) return;
    if (Text* label =
            missing_.Need(hud->objectPercentgeToBeCleanedText, "gameplayUi.objectPercentgeToBeCleanedText"))
        label->text = WholePercent(newPercentageHasBeenCleaned);
}

void WasherGun::UpdateJet(bool spraying) {
    if (spraying) {
        // isPlayParticle remembers the last state, so the jet and the spray are switched only when
        // the pressure changes and Play is not called anew on each frame.
        if (!isPlayParticle) {
            if (SceneObject* jet = missing_.Need(waterLaser_Obj, "waterLaser_Obj")) jet->SetActive(true);
            if (ParticleSystem* spray = missing_.Need(_particleSystem, "_particleSystem")) spray->Play();
            isPlayParticle = true;
        }
        // Every frame of spraying, also with an empty tank: the tank opens the refill offer.
        if (WaterUsage* tank = WaterUsage::Instance()) {
            missing_.Resolved("WaterUsage.Instance");
            // Scaling by the frame time keeps the drain independent of the frame rate. At the
            // default rate of 0.01 a full tank needs about 99 seconds of spraying to fall from 1
            // to the empty mark of 0.01.
            tank->DecreaseWaterLevel(waterDecreaseRate * Clock::Main().DeltaTime());
        } else {
            missing_.Missing("WaterUsage.Instance", "there is no water tank in the scene");
        }
    } else if (isPlayParticle) {
        if (SceneObject* jet = missing_.Need(waterLaser_Obj, "waterLaser_Obj")) jet->SetActive(false);
        if (ParticleSystem* spray = missing_.Need(_particleSystem, "_particleSystem")) spray->Stop();
        isPlayParticle = false;
    }
}

Routine WasherGun::RayCastPass() {
    while (true) {
        CastRays();
        co_await Wait{kRayPassInterval};
    }
}

void WasherGun::CastRays() {
    MobileInput* input = MobileInput::Instance();
    if (input == nullptr) {
        missing_.Missing("MobileInput.Instance",
                         "there are no touch controls in the scene; no rays are cast");
        return;
    }
    // This pass runs on its own timer, so it asks for the pressure itself instead of relying on
    // UpdateJet.
    if (!input->IsPressureOn()) return;
    WaterUsage* tank = WaterUsage::Instance();
    if (tank == nullptr) {
        missing_.Missing("WaterUsage.Instance", "there is no water tank in the scene");
        return;
    }
    // An empty tank stops the cleaning but not the jet, which follows the pressure alone. The
    // negated comparison treats a NaN level as empty too.
    if (!(tank->currentWaterLevel > WaterUsage::kEmpty)) return;
    SceneObject* origin = missing_.Need(shootOrigin, "shootOrigin");
    if (origin == nullptr) return;
    const Vec3 from = origin->GetTransform().Position();
    for (size_t i = 0; i < rayHits.size(); ++i) {
        SceneObject* target = rayHits[i].Get();
        if (target == nullptr) {
            missing_.Missing(fmt::format("rayHits[{}]", i),
                             rayHits[i].WasSet() ? "its target is gone" : "it is not set");
            continue;
        }
        // Each hit is processed before the next ray: a later ray sees what an earlier one changed.
        if (auto hit = Physics::Raycast(from, target->GetTransform().Position() - from, raycastDistance))
            ProcessHit(*hit);
    }
}

// Stamps the brush where one ray struck and makes the struck surface the one UpdateProgress
// reports. When the rays of a pass strike different objects, the last hit decides.
void WasherGun::ProcessHit(const RaycastHit& hit) {
    SceneObject* hitObject = hit.collider->Object();
    ObjectDirt* dirt = objectDirt.Get();
    // The component is looked up only when the struck object changes; while the rays stay on one
    // object the stored reference is reused.
    if (dirt == nullptr || dirt->Object() != hitObject) {
        // A hit on anything without a dirt surface forgets the current object.
        objectDirt = hitObject->Get<ObjectDirt>();
        dirt = objectDirt.Get();
    }
    if (dirt == nullptr) return;
    Vec2 coord;
    // The brush needs a place on the mask: spheres get it from geometry, meshes from the hit's own
    // texture coordinate. Any other hit is not stamped, though its surface has already become the
    // current one.
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(hit.collider)) {
        coord = SphereTextureCoord(hit.point, *sphere);
    } else if (hit.kind == ColliderKind::Mesh && hit.hasUv) {
        coord = hit.uv;
    } else {
        return;
    }
    // The current face is set to the same 0 that CleanDirt receives as the hit face, so its face
    // check lets the stamp through.
    dirt->CurrentFace(0);
    dirt->CleanDirt(coord, dirtBrush, brushSize, 0, brushOpacity);
}

Vec2 WasherGun::SphereTextureCoord(Vec3 point, const SphereCollider& sphere) {
    // Working in local space makes the coordinate turn with the object. A local direction of (1,
    // 0, 0) gives (0.5, 0.5), (0, 0, 1) gives (0.75, 0.5) and (0, 1, 0) gives (0.5, 1).
    const Vec3 q = sphere.GetTransform().PointToLocal(point);
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    // A point practically at the centre has no direction; the zero vector avoids a division by
    // zero and ends at (0.5, 0.5).
    const Vec3 n = length > 0.00001f ? q / length : Vec3(0, 0, 0);
    const float u = std::atan2(n.z, n.x) / 6.2831855f + 0.5f;
    // Rounding can leave |n.y| a hair above 1, where asin has no value.
    const float v = std::asin(std::clamp(n.y, -1.0f, 1.0f)) / 3.1415927f + 0.5f;
    return {u, v};
}

Routine WasherGun::ProgressUpdate(float interval) {
    while (true) {
        UpdateProgress();
        co_await Wait{interval};
    }
}

void WasherGun::UpdateProgress() {
    ObjectDirt* dirt = objectDirt.Get();
    // With no current surface the last percentage stays, both on the label and in the shared
    // value.
    if (dirt == nullptr) return;
    // Rounding comes before the threshold test, so a share of 0.986 becomes 99 and then counts as
    // 100, while 0.984 becomes 98 and stays.
    dirtAmountPercentage = std::nearbyint(dirt->GetDirtAmount() * 100.0f);
    if (dirtAmountPercentage >= kPracticallyClean) {
        dirtAmountPercentage = 100;
        // Only this gun's first practically clean object is cleared; later ones just show 100.
        if (!allDirtCleaned) {
            allDirtCleaned = true;
            dirt->ClearAllDirt();
        }
    }
    totalObjectPercentgeHasBeenCleanedTextValue = dirtAmountPercentage;
    if (Text* label = missing_.Need(totalObjectPercentgeText, "totalObjectPercentgeText"))
        label->text = fmt::format("{}%", dirtAmountPercentage);
}

void WasherGun::RotateNozzle(bool isPressed) {
    // The release arrives through the same event and turns by 0 degrees. Turns add up, so four
    // presses bring the nozzle back to where it began.
    if (SceneObject* turned = missing_.Need(nozzle, "nozzle"))
        turned->GetTransform().RotateLocal({0, 0, isPressed ? 90.0f : 0.0f});
}

}  // namespace jw
