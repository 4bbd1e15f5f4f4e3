// LevelManager: dresses the first mode's environment at the start of its scene: the levels before the
// current one stand there clean, the ones after it dirty; the current level's own object is the active
// level. The scene starts with all these objects hidden; nothing is hidden here.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/MissingReferences.hpp"
#include "platform/scene/Registry.hpp"
#include "progress/GameManager.hpp"

namespace jw {

class LevelManager : public Component {
  public:
    static constexpr const char* kTypeName = "LevelManager";
    static void Describe(TypeBuilder<LevelManager>& t);

    void OnFirstRun() override;

    std::vector<Ref<SceneObject>> dirtObjects;
    std::vector<Ref<SceneObject>> cleanObjetcs;
    Ref<GameManager> gameManager;
    int32_t mode0CurrentLevelIndex = 0;

  private:
    void Show(const std::vector<Ref<SceneObject>>& list, size_t index, const char* field);

    MissingReferences missing_{this};
};

}  // namespace jw
