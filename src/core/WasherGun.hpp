// WasherGun: the component on a washer-gun model that does the cleaning. While the pressure is on it
// shows the jet and spray, drains the tank, and ten times a second casts a ray from the nozzle through
// each of its ray points, stamping its brush into the dirt mask of whatever dirty object a ray hits.
// A few times a second it turns the cleaned share of the object hit last into a whole percentage,
// clears that object once it is practically clean, and publishes the percentage and the level's
// completion value in two static values.
#pragma once

#include <vector>

#include "core/ObjectDirt.hpp"
#include "platform/base/Event.hpp"
#include "platform/physics/RaycastHit.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Texture.hpp"
#include "platform/scene/MissingReferences.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/ui/Text.hpp"

namespace jw {

class GameplayUi;
class Level;
class MobileInput;
class SphereCollider;

class WasherGun : public Component {
  public:
    static constexpr const char* kTypeName = "WasherGun";
    static void Describe(TypeBuilder<WasherGun>& t);

    // Finds the active level once, before the first frame.
    void OnFirstRun() override;
    // Joins the rotate button, sets the brush size and starts the progress update and the ray casts.
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    // Turns the nozzle a quarter turn about its own z axis when `isPressed` is true.
    void RotateNozzle(bool isPressed);

    // Where on a sphere collider's texture a world point lies: longitude and latitude of the point's
    // direction from the collider's object, in the object's own space.
    static Vec2 SphereTextureCoord(Vec3 point, const SphereCollider& sphere);

    TexturePtr dirtBrush;
    Vec2 brushSize{0, 0};
    float brushLength = 0;
    float brushWidth = 0;
    Ref<ParticleSystem> _particleSystem;
    Ref<SceneObject> waterLaser_Obj;
    Ref<Text> totalObjectPercentgeText;
    Ref<SceneObject> shootOrigin;
    std::vector<Ref<SceneObject>> rayHits;
    float raycastDistance = 8;
    float updateInterval = 0.1f;
    float waterDecreaseRate = 0.01f;
    Ref<SceneObject> nozzle;
    float brushOpacity = 0.1f;
    Ref<GameplayUi> gameplayUi;
    Ref<Level> level;
    // Whole cleaned percentage (0..100) of the object processed last; shared by every gun.
    static float totalObjectPercentgeHasBeenCleanedTextValue;
    float objectToBeCleanedAt = 0;
    // The level's completion value, 0..100; 100 means the goal is reached.
    static float newPercentageHasBeenCleaned;
    bool allDirtCleaned = false;
    Ref<ObjectDirt> objectDirt;
    bool isPlayParticle = false;
    float dirtAmountPercentage = 0;
    Ref<MobileInput> mblInput;

  private:
    void PublishCompletion();
    void UpdateJet(bool spraying);
    Routine ProgressUpdate(float interval);
    Routine RayCastPass();
    void CastRays();
    void ProcessHit(const RaycastHit& hit);
    void UpdateProgress();

    MissingReferences missing_{this};
    Ref<MobileInput> rotateSource_;  // the touch controls whose rotate event this gun has joined
    Event<bool>::Token rotateToken_ = 0;
};

}  // namespace jw
