// CharacterMover: moves its object as an upright capsule that collides with the scene's colliders.
// Move(delta) sweeps the capsule along the delta, slides along what it touches, climbs steps up to
// stepOffset, sticks to walkable ground when walking down slopes and stairs, and records whether the
// move ended standing on ground. It keeps a gap of skinWidth between the capsule and every surface,
// so it never starts a move in contact, and pushes itself out of anything that moved into it.
//
// The mover is not a collider itself: ray casts and other movers pass through it. Colliders on its own
// object and its children are passed through too. The capsule takes the object's world scale (height
// by y, radius by the larger of x and z) and stays upright whatever the object's rotation.
#pragma once

#include <optional>
#include <string>

#include "platform/physics/CapsuleQuery.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Registry.hpp"

namespace jw {

class PhysicsWorld;

class CharacterMover final : public Component {
  public:
    static constexpr const char* kTypeName = "CharacterMover";
    float height = 2.0f;  // the whole capsule, caps included
    float radius = 0.5f;
    float stepOffset = 0.3f;   // the highest ledge it climbs without jumping
    float slopeLimit = 45.0f;  // degrees from up: steeper surfaces are walls
    float skinWidth = 0.08f;   // the gap kept from surfaces
    Vec3 center{0, 0, 0};      // the capsule's centre in the object's space

    static void Describe(TypeBuilder<CharacterMover>& t);

    // Moves by `delta` (world space, metres) as far as the world lets it.
    void Move(Vec3 delta);
    // The last move ended on walkable ground and was not going up.
    bool IsGrounded() const { return grounded_; }
    // The capsule's centre in world space.
    Vec3 CapsuleCenter() const;

    void OnDisable() override {
        grounded_ = false;
        settled_.valid = false;
        lastDrop_.valid = false;
    }

  private:
    struct Step;  // one move's working state (CharacterMover.cpp)

    bool CanMove();
    std::string Problem() const;
    Capsule WorldCapsule() const;
    // Pushes `pos` out of overlaps; `clean` tells whether it ended with none left worth pushing.
    Vec3 Depenetrate(const Step& s, Vec3 pos, bool* clean = nullptr) const;
    bool StillSettled(const Step& s, Vec3 start) const;
    Vec3 Slide(Step& s, Vec3 pos, Vec3 motion, bool across) const;
    bool TryStep(Step& s, Vec3& pos, Vec3 motion) const;
    Vec3 MoveDown(Step& s, Vec3 pos, float drop, float snap) const;
    bool Supported(const Step& s, const SweepHit& hit) const;
    bool ProbeGround(const Step& s, Vec3 pos) const;

    bool grounded_ = false;
    // Where the last move left the capsule free of overlaps, and the world it was free in: a move
    // that starts there in the same world has nothing to push out of.
    struct Settled {
        bool valid = false;
        Vec3 center{0, 0, 0};
        Capsule shape;
        uint64_t worldVersion = 0;
    };
    Settled settled_;
    // The last sweep straight down, so a second one from the same column in the same world (the
    // vertical move after the walk of the same frame) is answered from it.
    struct Drop {
        bool valid = false;
        Vec3 from{0, 0, 0};
        Capsule shape;
        uint64_t worldVersion = 0;
        float reach = 0;  // how far down it looked
        std::optional<SweepHit> hit;
    };
    Drop lastDrop_;
    std::string reportedProblem_;  // each problem is logged once, until it is fixed
};

}  // namespace jw
