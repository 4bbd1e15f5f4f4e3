#include "progress/GameplaySettings.hpp"

#include <fmt/format.h>

#include <cmath>

#include "platform/log/Log.hpp"
#include "platform/time/Clock.hpp"
#include "progress/GameplayUi.hpp"
#include "progress/ModeLevels.hpp"
#include "services/AdsManager.hpp"

namespace jw {

bool GameplaySettings::isTimeStart = false;

namespace {

constexpr Color kRed{1, 0, 0, 1};

// At least two digits, a minus sign in front of them for a negative value ("-01").
std::string TwoDigits(int value) {
    // Shown every frame: the plain integer formatter, not a format string.
    const fmt::format_int digits(value < 0 ? -static_cast<long long>(value) : static_cast<long long>(value));
    std::string out = value < 0 ? "-" : "";
    if (digits.size() < 2) out += '0';
    out.append(digits.data(), digits.size());
    return out;
}

}  // namespace

void GameplaySettings::Describe(TypeBuilder<GameplaySettings>& t) {
    t.Static("isTimeStart", &GameplaySettings::isTimeStart);
    t.Field("player", &GameplaySettings::player);
    t.Field("levels", &GameplaySettings::levels);
    t.Field("levelSprite", &GameplaySettings::levelSprite);
    t.Field("currentLevel", &GameplaySettings::currentLevel);
    t.Field("currentMode", &GameplaySettings::currentMode);
    t.Field("mgr", &GameplaySettings::mgr).Required();
    t.Field("timeRemaining", &GameplaySettings::timeRemaining);
    t.Field("txtTimer", &GameplaySettings::txtTimer);
    t.Field("tutorial_Obj", &GameplaySettings::tutorial_Obj);
    t.Field("tutorial2_Obj", &GameplaySettings::tutorial2_Obj);
    t.Field("isFailPanelOpen_bool", &GameplaySettings::isFailPanelOpen_bool);
    t.Operation("LevelSelection", &GameplaySettings::LevelSelection);
    t.Operation("UpdateTimerDisplay", &GameplaySettings::UpdateTimerDisplay);
}

void GameplaySettings::OnFirstRun() {
    isTimeStart = false;
    GameManager* manager = missing_.Need(mgr, "mgr");
    if (manager == nullptr) return;
    currentMode = manager->CurrentMode();
    if (ModeLevels::HasPair(currentMode)) currentLevel = ModeLevels::Current(*manager, currentMode);
    LevelSelection();
}

void GameplaySettings::LevelSelection() {
    if (GameManager* manager = missing_.Need(mgr, "mgr")) {
        // Mode 0's level decides, whatever the mode: the hints teach the first levels of the game.
        const int32_t first = manager->mode0CurrentLevel();
        if (first == 0) {
            if (SceneObject* hint = tutorial_Obj.Get()) hint->SetActive(true);
        } else if (first == 1) {
            if (SceneObject* hint = tutorial2_Obj.Get()) hint->SetActive(true);
        }
    }
    for (const Ref<SceneObject>& level : levels)
        if (SceneObject* o = level.Get()) o->SetActive(false);
    if (levels.empty()) {
        Log::Error("GameplaySettings.levels is empty: no level to show", this);
        return;
    }
    if (SceneObject* shown = levels[static_cast<size_t>(ShownLevel())].Get()) shown->SetActive(true);
}

int32_t GameplaySettings::ShownLevel() const {
    const auto last = static_cast<int32_t>(levels.size()) - 1;
    if (currentLevel >= 0 && currentLevel <= last) return currentLevel;
    const int32_t shown = currentLevel < 0 ? 0 : last;
    // A mode played past its last level (or a damaged save) shows the nearest level there is.
    Log::Warning(fmt::format("Level {} of mode {} is not in this scene ({} levels); showing level {}",
                             currentLevel, currentMode, levels.size(), shown),
                 this);
    return shown;
}

void GameplaySettings::OnFrame() {
    CountDown(Clock::Main().DeltaTime());
}

void GameplaySettings::CountDown(float dt) {
    float& t = timeRemaining;
    if (t > kRedBelow) {
        // Above the red zone the countdown waits for the level's set-up (and stops on completion).
        if (!isTimeStart) return;
        t -= dt;
        UpdateTimerDisplay();
    } else if (t > kFailAt) {
        if (Text* text = missing_.Need(txtTimer, "txtTimer")) text->color = kRed;
        t -= dt;
        UpdateTimerDisplay();
    } else {
        TimeOut();
    }
}

void GameplaySettings::TimeOut() {
    if (Text* text = missing_.Need(txtTimer, "txtTimer")) {
        text->color = kRed;
        text->text = "00:00";
    }
    if (isFailPanelOpen_bool) return;
    isFailPanelOpen_bool = true;
    if (GameplayUi* ui = GameplayUi::Instance())
        ui->ShowFail();
    else
        missing_.Missing("GameplayUi.Instance", "there is no gameplay HUD");
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->HideBanner();
        ads->ShowBannerRectangle();
    }
}

void GameplaySettings::UpdateTimerDisplay() {
    if (Text* text = missing_.Need(txtTimer, "txtTimer")) text->text = TimerText(timeRemaining);
}

std::string GameplaySettings::TimerText(float seconds) {
    const float minutes = std::floor(seconds / 60.0f);
    const float rest = std::floor(std::fmod(seconds, 60.0f));
    // Out-of-range times (a scene's nonsense) show as the largest whole number rather than overflow.
    auto whole = [](float v) { return static_cast<int>(std::fmax(std::fmin(v, 2.0e9f), -2.0e9f)); };
    return TwoDigits(whole(minutes)) + ":" + TwoDigits(whole(rest));
}

}  // namespace jw
