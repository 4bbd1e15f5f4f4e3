#include "platform/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "platform/time/Clock.hpp"

namespace jw {

namespace {
// Negative, NaN or infinite settings from a scene count as nothing rather than spraying forever.
float NonNegative(float v) {
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}

Color Mix(const Color& a, const Color& b, float t) {
    return {math::Lerp(a.r, b.r, t), math::Lerp(a.g, b.g, t), math::Lerp(a.b, b.b, t),
            math::Lerp(a.a, b.a, t)};
}
}  // namespace

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("loop", &ParticleSystem::loop);
    t.Field("duration", &ParticleSystem::duration);
    t.Field("emissionRate", &ParticleSystem::emissionRate).Range(0, kMaxEmissionRate);
    t.Field("lifetime", &ParticleSystem::lifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("endColor", &ParticleSystem::endColor);
    t.Field("spread", &ParticleSystem::spread);
    t.Field("gravity", &ParticleSystem::gravity);
    t.Field("maxParticles", &ParticleSystem::maxParticles).Range(0, kMaxParticles);
    t.Field("seed", &ParticleSystem::seed);
    t.Operation("Play", &ParticleSystem::Play);
    t.Operation("Stop", &ParticleSystem::Stop);
    t.Operation("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::Play() {
    if (emitting_) return;
    emitting_ = true;
    elapsed_ = 0;
    accumulator_ = 0;
}

void ParticleSystem::Stop() {
    emitting_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
    accumulator_ = 0;
    rng_ = static_cast<uint64_t>(static_cast<uint32_t>(seed));
}

void ParticleSystem::OnCreate() {
    Clear();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    // Hidden systems draw nothing; shown again they start afresh rather than with a frozen burst.
    Stop();
    Clear();
}

void ParticleSystem::OnFrame() {
    const float dt = Clock::Main().DeltaTime();
    if (!(dt > 0)) return;
    Advance(dt);
    if (emitting_) Emit(dt);
}

void ParticleSystem::Advance(float dt) {
    const Vec3 pull(0.0f, -gravity * dt, 0.0f);
    // One pass: each particle moves, and the ones that lived out their time or reach are dropped
    // as it goes, the rest kept in order. Each is moved in a copy and stored whole once: moving it in
    // place and then copying it down read back what the field-by-field stores had just written,
    // which the processor cannot hand on from its store queue, and that stall was most of the pass.
    // Every particle is stored and only the live ones counted: which ones end is too random to branch
    // on.
    size_t kept = 0;
    for (const Particle& old : particles_) {
        Particle p = old;
        p.age += dt;
        p.velocity += pull;
        p.position += p.velocity * dt;
        const Vec3 travelled = p.position - p.origin;
        const bool ended = (p.age >= p.lifetime) | (glm::dot(travelled, travelled) >= p.reach * p.reach);
        particles_[kept] = p;
        kept += ended ? 0 : 1;
    }
    particles_.resize(kept);
}

void ParticleSystem::Emit(float dt) {
    float emitTime = dt;
    if (!loop) {
        emitTime = std::clamp(NonNegative(duration) - elapsed_, 0.0f, dt);
        if (elapsed_ + dt >= NonNegative(duration)) emitting_ = false;
    }
    elapsed_ += dt;
    accumulator_ += std::min(NonNegative(emissionRate), kMaxEmissionRate) * emitTime;
    const float due = std::floor(accumulator_);
    accumulator_ -= due;
    // Counted in whole numbers and never past the room left: a float counter stops growing at 2^24,
    // and a huge rate must not loop once per particle that could never fit.
    const size_t room = static_cast<size_t>(std::clamp(maxParticles, 0, kMaxParticles));
    const size_t free = room > particles_.size() ? room - particles_.size() : 0;
    const size_t count = std::min(free, static_cast<size_t>(std::min(due, static_cast<float>(free))));
    if (count == 0) return;
    // What every particle of this frame starts from, worked out once for all of them.
    const float life = NonNegative(lifetime);
    if (life <= 0) return;
    const Transform& t = GetTransform();
    Particle first;
    first.position = t.Position();
    first.origin = first.position;
    first.reach = NonNegative(reach);
    first.lifetime = life;
    first.size = startSize;
    const SpawnFrame frame{first, t.Rotation(),
                           std::cos(std::clamp(NonNegative(spread), 0.0f, 180.0f) * math::kDegToRad)};
    for (size_t i = 0; i < count; ++i) Spawn(frame);
}

void ParticleSystem::Spawn(const SpawnFrame& frame) {
    // Uniform over the cone's cap: cos(theta) uniform between cos(spread) and 1.
    const float cosSpread = frame.cosSpread;
    const float cosTheta = 1.0f - NextRandom() * (1.0f - cosSpread);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = NextRandom() * 2.0f * math::kPi;
    const Vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    Particle p = frame.start;
    p.velocity = frame.rotation * local * startSpeed;
    particles_.push_back(p);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return Mix(startColor, endColor, p.lifetime > 0 ? std::min(p.age / p.lifetime, 1.0f) : 1.0f);
}

float ParticleSystem::NextRandom() {
    // splitmix64: tiny, fast and the same on every platform.
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

}  // namespace jw
