#include "core/JetAim.hpp"

#include <algorithm>
#include <cmath>

#include "core/ObjectDirt.hpp"
#include "core/WasherGun.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/time/Clock.hpp"
#include "platform/ui/Image.hpp"

namespace jw {

namespace {

// Shortest jet worth drawing; a nozzle pressed against a wall shows only the splash.
constexpr float kShortestJet = 0.02f;
// How much of the jet's length fades out at its end: a jet that reaches a surface ends crisply, one
// that falls short fades over its last stretch, so being out of range shows.
constexpr float kEndFadeOnHit = 0.03f;
constexpr float kEndFadeOutOfReach = 0.45f;
// Radius of the wet sheen round the point the water meets, in metres.
constexpr float kWetRadius = 0.28f;

}  // namespace

void JetAim::Describe(TypeBuilder<JetAim>& t) {
    t.Field("gun", &JetAim::gun).Required();
    t.Field("workingDistance", &JetAim::workingDistance);
    t.Field("splash", &JetAim::splash);
    t.Field("sight", &JetAim::sight);
    t.Field("sightInReach", &JetAim::sightInReach);
    t.Field("sightOutOfReach", &JetAim::sightOutOfReach);
    t.Field("wetDryTime", &JetAim::wetDryTime);
}

void JetAim::OnFirstRun() {
    for (SceneObject* o = Object()->Parent(); o != nullptr; o = o->Parent())
        if (o->Get<Camera>() != nullptr) {
            eye_ = o;
            break;
        }
    // The fan as the scene laid it out: each point's offset across the nozzle per metre along it, so
    // a scene's wider or narrower fan keeps its shape at the working distance.
    WasherGun* g = missing_.Need(gun, "gun");
    SceneObject* nozzle = g ? g->nozzle.Get() : nullptr;
    if (g == nullptr || nozzle == nullptr) return;
    for (const Ref<SceneObject>& point : g->rayHits) {
        Vec2 slope{0, 0};
        if (SceneObject* p = point.Get()) {
            const Vec3 local = nozzle->GetTransform().PointToLocal(p->GetTransform().Position());
            if (local.z > 1e-4f) slope = Vec2(local.x, local.y) / local.z;
        }
        fanSlopes_.push_back(slope);
    }
}

void JetAim::OnDisable() {
    if (ParticleSystem* s = splash.Get()) s->Stop();
    middleHit_.reset();
    dirtInReach_ = false;
    ShowSight();
}

bool JetAim::ViewFrame(Frame& view) const {
    const SceneObject* eye = eye_.Get();
    if (eye == nullptr) return false;
    const Transform& t = eye->GetTransform();
    view = {t.Position(), t.Forward(), t.Up()};
    return true;
}

void JetAim::OnFrame() {
    WasherGun* g = missing_.Need(gun, "gun");
    if (g == nullptr) return;
    SceneObject* nozzle = missing_.Need(g->nozzle, "gun.nozzle");
    if (nozzle == nullptr) return;
    const Vec3 tip = nozzle->GetTransform().Position();
    Frame view;
    // Without a camera above it the gun keeps the layout the scene gave it.
    const bool aimed = ViewFrame(view);
    if (aimed) PlaceRays(*g, view, tip);
    Trace(*g);
    // The jet's flat side follows the nozzle's turn, as the fan of rays does.
    DrawJet(*g, tip, nozzle->GetTransform().Up());
    Splash(*g);
    Wet(Clock::Main().DeltaTime());
    ShowSight();
}

// The shoot origin goes back from the nozzle along the line from the aim point through the nozzle
// until it is level with the eye: inside the player's body, and on the line of the middle ray.
void JetAim::PlaceRays(const WasherGun& g, const Frame& view, Vec3 nozzleTip) {
    SceneObject* origin = g.shootOrigin.Get();
    if (origin == nullptr) return;
    const Vec3 aimPoint = view.eye + view.forward * workingDistance;
    const Vec3 toAim = aimPoint - nozzleTip;
    if (glm::length(toAim) < 1e-4f) return;
    const Vec3 d = glm::normalize(toAim);
    const float ahead = std::max(glm::dot(nozzleTip - view.eye, view.forward), 0.0f);
    const float along = glm::dot(d, view.forward);
    const float back = along > 1e-3f ? ahead / along : 0.0f;
    const Vec3 from = nozzleTip - d * back;
    origin->GetTransform().Position(from);
    // The fan spreads across the nozzle's own axes, so turning the nozzle turns the fan.
    const Transform& n = g.nozzle->GetTransform();
    const float reach = glm::length(aimPoint - from);
    for (size_t i = 0; i < g.rayHits.size() && i < fanSlopes_.size(); ++i)
        if (SceneObject* p = g.rayHits[i].Get())
            p->GetTransform().Position(aimPoint +
                                       (n.Right() * fanSlopes_[i].x + n.Up() * fanSlopes_[i].y) * reach);
}

// The middle ray, as the gun casts it: from the shoot origin through the middle ray point.
void JetAim::Trace(const WasherGun& g) {
    middleHit_.reset();
    dirtInReach_ = false;
    const SceneObject* origin = g.shootOrigin.Get();
    if (origin == nullptr || g.rayHits.empty()) return;
    Vec3 target{0};
    int counted = 0;
    for (const Ref<SceneObject>& p : g.rayHits)
        if (const SceneObject* o = p.Get()) {
            target += o->GetTransform().Position();
            ++counted;
        }
    if (counted == 0) return;
    origin_ = origin->GetTransform().Position();
    const Vec3 toTarget = target / static_cast<float>(counted) - origin_;
    if (glm::length(toTarget) < 1e-6f) return;
    direction_ = glm::normalize(toTarget);
    middleHit_ = Physics::Raycast(origin_, direction_, g.raycastDistance);
    if (!middleHit_) return;
    if (const ObjectDirt* dirt = middleHit_->collider->Object()->Get<ObjectDirt>())
        dirtInReach_ = dirt->dirtAmountTotal > 0 && dirt->GetDirtAmount() < 1.0f;
}

void JetAim::DrawJet(const WasherGun& g, Vec3 nozzleTip, Vec3 up) {
    const float reach = middleHit_ ? middleHit_->distance : g.raycastDistance;
    const float behindTip = glm::dot(nozzleTip - origin_, direction_);
    const float length = std::max(reach - behindTip, 0.0f);
    jetStart_ = origin_ + direction_ * behindTip;
    jetEnd_ = origin_ + direction_ * reach;
    SceneObject* jet = g.waterLaser_Obj.Get();
    if (jet == nullptr) return;
    Transform& t = jet->GetTransform();
    t.Position(jetStart_);
    t.Rotation(math::LookRotation(direction_, up));
    t.LocalScale({1, 1, std::max(length, 1e-3f)});
    const bool shown = length > kShortestJet;
    // The strips are as wide as the fan is where the jet ends; the shader narrows them to the nozzle.
    const float endWidth = std::max(2.0f * FanSlope() * (behindTip + length), 0.0f);
    for (const auto& child : jet->Children()) {
        auto* r = child->Get<MeshRenderer>();
        if (r == nullptr) continue;
        r->Enabled(shown);
        const Vec3 authored = child->GetTransform().LocalScale();
        if (strips_.size() < jet->ChildCount()) strips_.resize(jet->ChildCount());
        Strip& strip = strips_[&child - jet->Children().data()];
        if (strip.nozzleWidth < 0) strip.nozzleWidth = authored.x;
        const float nozzleWidth = strip.nozzleWidth;
        const bool flat = child->Name() == "Flat";
        const float width = flat ? std::max(nozzleWidth, endWidth + nozzleWidth) : nozzleWidth;
        child->GetTransform().LocalScale({width, authored.y, authored.z});
        const MaterialPtr& m = r->GetMaterial();
        m->SetFloat(strip.length, length);
        m->SetFloat(strip.endFade, middleHit_ ? kEndFadeOnHit : kEndFadeOutOfReach);
        m->SetFloat(strip.startWidth, nozzleWidth / width);
    }
    // The spray flies along the jet and ends where it does.
    if (SceneObject* sprayObject = g._particleSystem ? g._particleSystem->Object() : nullptr) {
        sprayObject->GetTransform().Position(jetStart_);
        sprayObject->GetTransform().Rotation(math::LookRotation(direction_, up));
        g._particleSystem->reach = middleHit_ ? length : ParticleSystem::kUnlimitedReach;
    }
}

float JetAim::FanSlope() const {
    float widest = 0;
    for (Vec2 s : fanSlopes_) widest = std::max(widest, std::abs(s.x));
    return widest;
}

void JetAim::Splash(const WasherGun& g) {
    ParticleSystem* s = splash.Get();
    if (s == nullptr) return;
    const bool wetting = g.isPlayParticle && middleHit_.has_value();
    if (!wetting) {
        if (s->IsPlaying()) s->Stop();
        return;
    }
    Transform& t = s->GetTransform();
    t.Position(middleHit_->point + middleHit_->normal * 0.01f);
    t.Rotation(math::LookRotation(middleHit_->normal,
                                  std::abs(middleHit_->normal.y) > 0.9f ? Vec3(0, 0, 1) : Vec3(0, 1, 0)));
    if (!s->IsPlaying()) s->Play();
}

// The sheen follows the water on the surface it meets and dries off once the water moves on.
void JetAim::Wet(float dt) {
    const WasherGun* g = gun.Get();
    MeshRenderer* hitSurface = nullptr;
    if (g != nullptr && g->isPlayParticle && middleHit_)
        hitSurface = middleHit_->collider->Object()->Get<MeshRenderer>();
    MeshRenderer* wet = wetSurface_.Get();
    if (hitSurface != nullptr && hitSurface != wet) {
        if (wet != nullptr) wet->GetMaterial()->SetFloat("_WetAmount", 0);
        wetSurface_ = hitSurface;
        wet = hitSurface;
        wetAmount_ = 0;
    }
    if (wet == nullptr) return;
    if (hitSurface != nullptr) {
        wetPoint_ = middleHit_->point;
        wetAmount_ = std::min(1.0f, wetAmount_ + dt * 6.0f);
    } else {
        wetAmount_ = std::max(0.0f, wetAmount_ - dt / std::max(wetDryTime, 1e-3f));
    }
    const MaterialPtr& m = wet->GetMaterial();
    m->SetVector("_WetPoint", Vec4(wetPoint_, kWetRadius));
    m->SetFloat(wetAmountParam_, wetAmount_);
    if (wetAmount_ <= 0) wetSurface_ = nullptr;
}

void JetAim::ShowSight() {
    if (Image* s = sight.Get()) s->color = dirtInReach_ ? sightInReach : sightOutOfReach;
}

}  // namespace jw
