/*
 * Adds this folder's types to the registry one by one, so the engine side needs a single call; a
 * further type has to be added to this list to be registered.
 */
#include "progress/ProgressTypes.hpp"

#include "platform/scene/Registry.hpp"
#include "progress/FirstPlayHint.hpp"
#include "progress/GameManager.hpp"
#include "progress/GameplayManager.hpp"
#include "progress/GameplaySettings.hpp"
#include "progress/GameplayUi.hpp"
#include "progress/Level.hpp"
#include "progress/LevelManager.hpp"

namespace jw {

void RegisterProgressTypes([[maybe_unused]] Registry& r) {
    r.Add<FirstPlayHint>();
    r.Add<GameManager>();
    r.Add<GameplayManager>();
    r.Add<GameplaySettings>();
    r.Add<GameplayUi>();
    r.Add<Level>();
    r.Add<LevelManager>();
}

}  // namespace jw
