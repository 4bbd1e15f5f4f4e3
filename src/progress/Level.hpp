// Level: one level of a gameplay scene. When its object is activated it sets the level up: the
// player goes to the start point, the countdown starts and the completion value is reset; it keeps the
// goal percentage that the washer gun compares the cleaned share with, and the materials of its dirty
// objects so that their emission can be flashed on request.
#pragma once

#include <vector>

#include "platform/render/Material.hpp"
#include "platform/scene/MissingReferences.hpp"
#include "platform/scene/Registry.hpp"
#include "progress/GameManager.hpp"

namespace jw {

class Level : public Component {
  public:
    static constexpr const char* kTypeName = "Level";
    static void Describe(TypeBuilder<Level>& t);

    void OnCreate() override;

    // Flashes the dirty objects' emission: bright after 0.1 s, settling dimmer 2 s later.
    void GlowingDirtArea();

    std::vector<Ref<SceneObject>> dirtObjects;
    Ref<SceneObject> playerParentObj;
    float objectToBeCleanedAt_Level = 0;
    Ref<SceneObject> playerPos;
    Ref<GameManager> mgr;
    std::vector<MaterialPtr> materials;

  private:
    void PlacePlayer();
    void CollectMaterials();
    Routine EmissionFlash();
    void ScaleEmission(float strongest);

    MissingReferences missing_{this};
};

}  // namespace jw
