// JetAim: lines a washer gun's rays up with what the player sees. The gun casts its rays from its
// shoot origin through its ray points; this component places those objects every frame so that the
// middle of the fan meets the centre of the view (the crosshair) at `workingDistance`, and so that the
// rays start on the camera side of the nozzle, inside the player's body, where no wall or object can
// be. The nozzle lies on every ray's line, so the drawn jet can follow the real rays: it runs from the
// nozzle to the first hit (with a splash, spray that ends there and a brief wet sheen on the surface)
// or fades out at the gun's reach, and the sight shows whether a dirty surface is in reach.
#pragma once

#include <vector>

#include "platform/physics/RaycastHit.hpp"
#include "platform/render/MaterialFloat.hpp"
#include "platform/scene/MissingReferences.hpp"
#include "platform/scene/Registry.hpp"

namespace jw {

class Image;
class MeshRenderer;
class ParticleSystem;
class WasherGun;

class JetAim : public Component {
  public:
    static constexpr const char* kTypeName = "JetAim";
    static void Describe(TypeBuilder<JetAim>& t);

    void OnFirstRun() override;
    void OnFrame() override;
    void OnDisable() override;

    Ref<WasherGun> gun;
    // Distance in front of the eye at which the middle ray meets the crosshair, in metres.
    float workingDistance = 4.0f;
    // Splash particles at the first hit, pointed out of the surface.
    Ref<ParticleSystem> splash;
    // The gun's sight at the centre of the screen; tinted while a dirty surface is in reach.
    Ref<Image> sight;
    Color sightInReach{0.55f, 1.0f, 0.45f, 0.95f};
    Color sightOutOfReach{1.0f, 1.0f, 1.0f, 0.45f};
    // Seconds the wet sheen takes to dry off after the water leaves a spot.
    float wetDryTime = 0.7f;

    // What the middle ray met this frame (none when nothing lies within the gun's reach).
    const std::optional<RaycastHit>& MiddleHit() const { return middleHit_; }
    // Whether the middle ray meets a surface that still has dirt on it.
    bool DirtInReach() const { return dirtInReach_; }
    // Where the drawn jet starts and ends this frame, in world space.
    Vec3 JetStart() const { return jetStart_; }
    Vec3 JetEnd() const { return jetEnd_; }

  private:
    struct Frame {
        Vec3 eye, forward, up;
    };
    // A jet strip: its width at the nozzle, as the scene set it (-1 until first seen), and the floats
    // set on its material every frame.
    struct Strip {
        float nozzleWidth = -1;
        MaterialFloat length{"_Length"};
        MaterialFloat endFade{"_EndFade"};
        MaterialFloat startWidth{"_StartWidth"};
    };
    bool ViewFrame(Frame& view) const;
    void PlaceRays(const WasherGun& g, const Frame& view, Vec3 nozzleTip);
    void Trace(const WasherGun& g);
    void DrawJet(const WasherGun& g, Vec3 nozzleTip, Vec3 up);
    void Splash(const WasherGun& g);
    float FanSlope() const;  // the widest ray's sideways offset per metre
    void Wet(float dt);
    void ShowSight();

    MissingReferences missing_{this};
    Ref<SceneObject> eye_;         // the nearest camera above the gun
    std::vector<Vec2> fanSlopes_;  // each ray point's sideways offset per metre, in the nozzle's frame
    Vec3 origin_{0};
    Vec3 direction_{0, 0, 1};
    std::optional<RaycastHit> middleHit_;
    bool dirtInReach_ = false;
    Vec3 jetStart_{0}, jetEnd_{0};
    std::vector<Strip> strips_;  // one per child of the jet object
    Ref<MeshRenderer> wetSurface_;
    float wetAmount_ = 0;
    MaterialFloat wetAmountParam_{"_WetAmount"};
    Vec3 wetPoint_{0};
};

}  // namespace jw
