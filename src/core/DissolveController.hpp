// DissolveController: runs a material's dissolve effect from 0 to 1 once it is started (by a control
// or an animation event in the scene, or the Z key), then rests until the next start.
#pragma once

#include "platform/render/Material.hpp"
#include "platform/scene/Registry.hpp"

namespace jw {

class DissolveController : public Component {
  public:
    static constexpr const char* kTypeName = "DissolveController";
    static void Describe(TypeBuilder<DissolveController>& t);

    void OnFrame() override;

    // Starts a dissolve; one that is running carries on from where it is.
    void StartDissolve();

    MaterialPtr dissolveMaterial;
    float dissolveSpeed = 1;
    float dissolveAmount = 0;
    bool isDissolving = false;

  private:
    MaterialFloat dissolveAmountParam_{"_DissolveAmount"};  // set every frame of a dissolve
};

}  // namespace jw
