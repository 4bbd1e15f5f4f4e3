/*
 * Shows the scenery of mode 0 once at the start, from the saved level; in other modes it only
 * copies that level into its field.
 */
#include "progress/LevelManager.hpp"

#include <fmt/format.h>

#include "platform/log/Log.hpp"

namespace jw {

void LevelManager::Describe(TypeBuilder<LevelManager>& t) {
    t.Field("dirtObjects", &LevelManager::dirtObjects);
    t.Field("cleanObjetcs", &LevelManager::cleanObjetcs);
    t.Field("gameManager", &LevelManager::gameManager).Required();
    t.Field("mode0CurrentLevelIndex", &LevelManager::mode0CurrentLevelIndex);
}

void LevelManager::OnFirstRun() {
    GameManager* manager = missing_.Need(gameManager, "gameManager");
    if (manager == nullptr) return;
    mode0CurrentLevelIndex = manager->mode0CurrentLevel();
    if (manager->CurrentMode() != 0) return;
    // Signed 64-bit, so that count - 1 is -1 for an empty list instead of wrapping round.
    const int64_t count = static_cast<int64_t>(dirtObjects.size());
    const int64_t current = mode0CurrentLevelIndex;
    // With 10 dirty objects and current level 3, clean objects 0 to 2 and dirty objects 4 to 9 are
    // shown, and index 3 is left alone.
    for (int64_t i = 0; i <= count; ++i) {
        if (i <= count - 1 && i > current) {
            Log::Info(fmt::format("Value of i: {}", i), this);
            Show(dirtObjects, static_cast<size_t>(i), "dirtObjects");
        }
        if (i < current && i < static_cast<int64_t>(cleanObjetcs.size()))
            Show(cleanObjetcs, static_cast<size_t>(i), "cleanObjetcs");
    }
}

// The index must lie within the list; the loop checks that before calling.
void LevelManager::Show(const std::vector<Ref<SceneObject>>& list, size_t index, const char* field) {
    if (SceneObject* object = missing_.Need(list[index], fmt::format("{}[{}]", field, index)))
        object->SetActive(true);
}

}  // namespace jw
