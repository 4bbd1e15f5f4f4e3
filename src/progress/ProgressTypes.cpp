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
    r.Add<FirstPlayHint>("FirstPlayHint");
    r.Add<GameManager>("GameManager");
    r.Add<GameplayManager>("GameplayManager");
    r.Add<GameplaySettings>("GameplaySettings");
    r.Add<GameplayUi>("GameplayUi");
    r.Add<Level>("Level");
    r.Add<LevelManager>("LevelManager");
    r.AddStatic("GameplaySettings.isTimeStart", &GameplaySettings::isTimeStart);
}

}  // namespace jw
