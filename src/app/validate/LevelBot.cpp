// The level-playing bot; see LevelBot.hpp.
#include "app/validate/LevelBot.hpp"

#include <algorithm>
#include <cmath>

#include "core/ObjectDirt.hpp"
#include "core/WasherGun.hpp"
#include "core/WaterUsage.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/Engine.hpp"
#include "player/FirstPersonController.hpp"
#include "player/MobileInput.hpp"
#include "progress/GameplaySettings.hpp"
#include "progress/Level.hpp"

namespace jw {
namespace {

float Edge(Vec2 p, Vec2 q, Vec2 r) {
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
}

Vec3 Apply(const Mat4& m, Vec3 p, float w) {
    const Vec4 q = m * Vec4(p, w);
    return {q.x, q.y, q.z};
}

void Pressure(bool on) {
    MobileInput* controls = MobileInput::Instance();
    if (controls != nullptr && controls->IsPressureOn() != on) controls->ToggleUpdate();
}

// The ray point in the middle of the gun's fan: the one nearest the fan's centre, wherever the scene
// lists it.
SceneObject* MiddleRay(const WasherGun& gun) {
    Vec3 centre(0);
    int n = 0;
    for (const auto& ray : gun.rayHits)
        if (SceneObject* point = ray.Get()) centre += point->GetTransform().Position(), ++n;
    if (n == 0) return nullptr;
    centre /= static_cast<float>(n);
    SceneObject* middle = nullptr;
    float nearest = 1e30f;
    for (const auto& ray : gun.rayHits) {
        SceneObject* point = ray.Get();
        if (point == nullptr) continue;
        const float d = glm::length(point->GetTransform().Position() - centre);
        if (d < nearest) nearest = d, middle = point;
    }
    return middle;
}

// Turns the view so the active gun's middle ray, which starts at the nozzle beside and below the eyes,
// passes through the point: aim, see where that ray misses, aim past by as much, twice.
void AimGunAt(FirstPersonController* player, const WasherGun* gun, Vec3 point) {
    Vec3 aim = point;
    for (int round = 0; round < 3; ++round) {
        player->AimAt(aim);
        if (gun == nullptr || !gun->shootOrigin.Get()) return;
        SceneObject* middle = MiddleRay(*gun);
        if (middle == nullptr) return;
        const Vec3 o = gun->shootOrigin->GetTransform().Position();
        const Vec3 d = glm::normalize(middle->GetTransform().Position() - o);
        const Vec3 nearest = o + d * glm::dot(point - o, d);
        aim += point - nearest;
    }
}

}  // namespace

LevelBot::LevelBot(SceneObject* dirty, ObjectDirt* dirt) : dirty_(dirty), dirt_(dirt) {}

// The surface point under every mask texel that starts dirty, in world space. The validator plays each
// level twice in a row, and a fresh load brings the same mesh, base mask and place: the texels under
// the mesh are worked out once for them, and only which are dirty is read again.
void LevelBot::MapTexels() {
    const MeshCollider* collider = dirty_->Get<MeshCollider>();
    if (collider == nullptr || !collider->mesh || !dirt_->dirtMaskTexture || !dirt_->dirtMaskTextureBase)
        return;
    // The mesh and base mask are held, so a later one cannot take the same address and pass for them.
    struct Mapped {
        MeshPtr mesh;
        TexturePtr base;
        Mat4 world{0};
        std::vector<Texel> texels;
    };
    static Mapped last;
    const Mat4 world = dirty_->GetTransform().LocalToWorld();
    if (last.mesh != collider->mesh || last.base != dirt_->dirtMaskTextureBase || last.world != world)
        last = Mapped{collider->mesh, dirt_->dirtMaskTextureBase, world,
                      SurfaceTexels(*collider->mesh, *dirt_->dirtMaskTextureBase, world)};
    for (const Texel& t : last.texels)
        if (Dirty(t)) texels_.push_back(t);
}

// Every texel dirty in the base mask whose centre a triangle of the mesh covers, with its point and
// normal in the world. (A mask starts as a copy of its base and only gets cleaner.)
std::vector<LevelBot::Texel> LevelBot::SurfaceTexels(const Mesh& mesh, const Texture& base,
                                                     const Mat4& world) {
    std::vector<Texel> texels;
    const int w = base.Width(), h = base.Height();
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t i = mesh.indices[t], j = mesh.indices[t + 1], k = mesh.indices[t + 2];
        const Vec2 scale(static_cast<float>(w), static_cast<float>(h));
        const Vec2 a = mesh.uvs[i] * scale, b = mesh.uvs[j] * scale, c = mesh.uvs[k] * scale;
        const float area = Edge(a, b, c);
        if (std::abs(area) < 1e-9f) continue;
        const Vec3 normal = glm::normalize(Apply(
            world, glm::cross(mesh.positions[k] - mesh.positions[i], mesh.positions[j] - mesh.positions[i]),
            0));
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float w0 = Edge(b, c, p) / area, w1 = Edge(c, a, p) / area, w2 = Edge(a, b, p) / area;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const Vec3 local = mesh.positions[i] * w0 + mesh.positions[j] * w1 + mesh.positions[k] * w2;
                if (base.GetPixel(x, y).g > 0.9f)
                    texels.push_back(Texel{x, y, Apply(world, local, 1), normal});
            }
        }
    }
    return texels;
}

bool LevelBot::Dirty(const Texel& t) const {
    return dirt_->dirtMaskTexture->GetPixel(t.x, t.y).g > 0.9f;
}

bool LevelBot::InSight(Vec3 from, const Texel& t) const {
    const Vec3 to = t.position - from;
    const float distance = glm::length(to);
    if (distance < 0.3f || distance > 7.0f || glm::dot(t.normal, -to) <= 0.1f * distance) return false;
    const auto hit = Physics::Raycast(from, to / distance, distance + 0.3f);
    return hit && hit->collider != nullptr && hit->collider->Object() == dirty_ &&
           glm::length(hit->point - t.position) < 0.12f;
}

const LevelBot::Texel* LevelBot::Choose(Vec3 eye) {
    // Washed texels leave the list now and then, not on every choice: reading the whole mask each time
    // would cost more than the rest of the bot together.
    if (++choices_ % 16 == 0 || texels_.size() < 64) {
        texels_.erase(
            std::remove_if(texels_.begin(), texels_.end(), [&](const Texel& t) { return !Dirty(t); }),
            texels_.end());
    }
    if (texels_.empty()) return nullptr;
    for (int tries = 0; tries < 40; ++tries) {
        const Texel& t = texels_[std::uniform_int_distribution<size_t>(0, texels_.size() - 1)(rng_)];
        if (Dirty(t) && InSight(eye, t)) return &t;
    }
    return nullptr;
}

// Places to stand on two rings round the object's footprint, in order round it.
std::vector<Vec3> LevelBot::StandPlaces() const {
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Texel& t : texels_) lo = glm::min(lo, t.position), hi = glm::max(hi, t.position);
    const Vec3 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    std::vector<Vec3> places;
    for (float out : {1.3f, 2.6f}) {
        for (int i = 0; i < 12; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 12.0f - 1.5707963f;
            places.push_back(
                {centre.x + (half.x + out) * std::cos(a), 0, centre.z + (half.z + out) * std::sin(a)});
        }
    }
    return places;
}

BotResult LevelBot::Play(double dt) {
    Engine& engine = Engine::Main();
    for (int i = 0; i < 3; ++i) engine.Frame(dt);
    Scene* scene = engine.CurrentScene();
    BotResult result;
    Level* level = scene ? scene->FindFirst<Level>() : nullptr;
    GameplaySettings* settings = scene ? scene->FindFirst<GameplaySettings>() : nullptr;
    FirstPersonController* player = scene ? scene->FindFirst<FirstPersonController>() : nullptr;
    SceneObject* dirty = level && !level->dirtObjects.empty() ? level->dirtObjects[0].Get() : nullptr;
    ObjectDirt* dirt = dirty ? dirty->Get<ObjectDirt>() : nullptr;
    if (!settings || !player || !dirt || !WaterUsage::Instance()) {
        result.why = "the scene has no level, player, dirty object or tank to play with";
        return result;
    }
    LevelBot bot(dirty, dirt);
    bot.MapTexels();
    const std::vector<Vec3> places = bot.StandPlaces();
    result.countdown = settings->timeRemaining;
    const float startWater = WaterUsage::Instance()->currentWaterLevel;
    size_t place = 0, misses = 0;
    double spray = 0;
    const WasherGun* gun = scene->FindFirst<WasherGun>();
    const Camera* eye = scene->FindFirst<Camera>();
    while (true) {
        if (WasherGun::newPercentageHasBeenCleaned >= 100) {
            result.completed = true;
            break;
        }
        if (settings->isFailPanelOpen_bool || settings->timeRemaining <= 1) {
            result.why = "the countdown ran out";
            break;
        }
        if (WaterUsage::Instance()->currentWaterLevel <= 0.01f) {
            result.why = "the tank ran dry";
            break;
        }
        const Vec3 eyeAt =
            eye ? eye->Object()->GetTransform().Position() : player->Object()->GetTransform().Position();
        if (const Texel* target = bot.Choose(eyeAt)) {
            misses = 0;
            Pressure(true);
            AimGunAt(player, gun, target->position);
            for (int i = 0; i < 3; ++i, spray += dt) engine.Frame(dt);
            continue;
        }
        // Nothing dirty in sight: walk to the next place round the object, pressure off.
        Pressure(false);
        if (++misses > places.size() * 2) {
            result.why = "no dirt left in sight of any place to stand";
            break;
        }
        place = (place + 1) % places.size();
        const Vec3 goal = places[place];
        if (Status walk = Input::Main().SetAxisOverride("Vertical", 1.0f); !walk) {
            result.why = walk.error();
            break;
        }
        for (int i = 0; i < 80; ++i) {
            const Vec3 at = player->Object()->GetTransform().Position();
            const Vec3 flat(goal.x - at.x, 0, goal.z - at.z);
            if (glm::length(flat) < 0.4f || settings->timeRemaining <= 1) break;
            player->AimAt({goal.x, eyeAt.y, goal.z});
            engine.Frame(dt);
        }
        if (Status stop = Input::Main().SetAxisOverride("Vertical", std::nullopt); !stop) {
            result.why = stop.error();
            break;
        }
        engine.Frame(dt);
    }
    // A completed level switches the pressure over itself, as it would for a player.
    if (!result.completed) Pressure(false);
    result.secondsUsed = result.countdown - settings->timeRemaining;
    result.waterUsed = startWater - WaterUsage::Instance()->currentWaterLevel;
    result.shots = static_cast<int>(std::lround(spray / 0.1));
    return result;
}

}  // namespace jw
