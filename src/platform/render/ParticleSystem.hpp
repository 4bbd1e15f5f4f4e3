// A particle emitter: sprays particles from its object along the object's forward (+z) axis within a
// cone, at a rate, and moves them on the CPU each frame in scaled time (so a paused game freezes
// them). Particles live in world space, so a moving emitter leaves a trail; the renderer draws
// Particles() as camera-facing quads. A seeded generator makes every run the same.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Registry.hpp"

namespace jw {

class ParticleSystem : public Component {
  public:
    static constexpr const char* kTypeName = "ParticleSystem";
    struct Particle {
        Vec3 position;  // world space
        Vec3 velocity;  // metres per second
        float age = 0;
        float lifetime = 0;
        float size = 0;
        Vec3 origin;      // where it was emitted
        float reach = 0;  // metres from its origin at which it ends (it met a surface there)
    };

    // Limits that keep a system's cost bounded whatever a scene asks for.
    static constexpr int kMaxParticles = 100000;
    static constexpr float kMaxEmissionRate = 1e6f;  // particles per second

    bool playOnAwake = true;
    bool loop = true;
    float duration = 5.0f;       // seconds of emission per play when not looping
    float emissionRate = 10.0f;  // particles per second
    float lifetime = 1.0f;       // seconds
    float startSpeed = 5.0f;     // metres per second
    float startSize = 0.1f;      // metres
    Color startColor = Color::White();
    Color endColor = {1, 1, 1, 0};
    float spread = 10.0f;  // degrees between the forward axis and the edge of the cone
    float gravity = 0.0f;  // metres per second squared, pulling towards -y
    int maxParticles = 1000;
    int seed = 1;
    // How far new particles fly before they end, in metres: whoever knows where the surface in front
    // of the emitter is (the jet's own ray) sets it, so the spray stops at the surface instead of
    // passing through it. Not a scene field; unlimited until someone sets it.
    static constexpr float kUnlimitedReach = 1e30f;
    float reach = kUnlimitedReach;

    static void Describe(TypeBuilder<ParticleSystem>& t);

    // Starts emitting (a system that is already playing carries on).
    void Play();
    // Stops emitting; the particles already out live their lives and fade out.
    void Stop();
    // Emitting.
    bool IsPlaying() const { return emitting_; }
    // Done emitting and every particle gone: nothing left to draw.
    bool IsFinished() const { return !emitting_ && particles_.empty(); }
    // Drops every particle at once and restarts the random sequence.
    void Clear();

    const std::vector<Particle>& Particles() const { return particles_; }
    // A particle's colour, from startColor to endColor over its life: worked out when it is drawn
    // rather than at every step of every particle.
    Color ColorOf(const Particle& p) const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

  private:
    void Advance(float dt);
    void Emit(float dt);
    // A new particle's start, the same for all of a frame's but its direction.
    struct SpawnFrame {
        Particle start;
        Quat rotation;
        float cosSpread;
    };
    void Spawn(const SpawnFrame& frame);
    float NextRandom();  // uniform in [0, 1)

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float elapsed_ = 0;      // since Play
    float accumulator_ = 0;  // particles due but not yet emitted
    uint64_t rng_ = 0;
};

}  // namespace jw
