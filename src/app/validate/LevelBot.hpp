// A bot that plays the level of the loaded gameplay scene as a player would: it reads the dirty
// object's mask for texels still dirty, walks with the stick's axes to a place from which one is in
// sight, turns the view onto it, sprays, and moves on, until the level completes or fails. It refills
// nothing and touches no game state but the input a player gives.
#pragma once

#include <random>
#include <vector>

#include "platform/math/Math.hpp"

namespace jw {

class Mesh;
class ObjectDirt;
class Texture;
class SceneObject;

struct BotResult {
    bool completed = false;
    float secondsUsed = 0;  // game seconds of the countdown
    float countdown = 0;    // the countdown it started from
    float waterUsed = 0;    // share of a full tank
    int shots = 0;          // ray-cast passes fired
    std::string why;        // when not completed
};

class LevelBot {
  public:
    // Plays the level of the scene that is loaded now, stepping frames of `dt` seconds.
    static BotResult Play(double dt);

  private:
    struct Texel {
        int x, y;
        Vec3 position, normal;
    };
    LevelBot(SceneObject* dirty, ObjectDirt* dirt);
    void MapTexels();
    static std::vector<Texel> SurfaceTexels(const Mesh& mesh, const Texture& base, const Mat4& world);
    bool Dirty(const Texel& t) const;
    bool InSight(Vec3 from, const Texel& t) const;
    // The next texel to wash, one in sight of the eye when there is one.
    const Texel* Choose(Vec3 eye);
    std::vector<Vec3> StandPlaces() const;

    SceneObject* dirty_;
    ObjectDirt* dirt_;
    std::vector<Texel> texels_;
    std::mt19937 rng_{12345};
    unsigned choices_ = 0;
};

}  // namespace jw
