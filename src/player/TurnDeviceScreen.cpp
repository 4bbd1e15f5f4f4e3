/*
 * Compares the screen's shape with the cover's own active state on the first run and every frame
 * after, acting only when they differ; no separate record of the last orientation is kept.
 */
#include "player/TurnDeviceScreen.hpp"

#include "platform/time/Clock.hpp"
#include "platform/ui/Screen.hpp"
#include "progress/GameplayUi.hpp"

namespace jw {

void TurnDeviceScreen::Describe(TypeBuilder<TurnDeviceScreen>& t) {
    t.Field("screen", &TurnDeviceScreen::screen).Required();
}

void TurnDeviceScreen::OnFirstRun() {
    Follow();
}

void TurnDeviceScreen::OnFrame() {
    Follow();
}

void TurnDeviceScreen::Follow() {
    SceneObject* cover = screen.Get();
    if (cover == nullptr) return;
    const bool upright = IsUpright(Screen::Width(), Screen::Height());
    // Only a change is applied, so the cover's own children are not re-enabled every frame.
    if (cover->ActiveSelf() == upright) return;
    cover->SetActive(upright);
    // Reached only as the cover appears, so a game resumed while the screen is still upright is
    // not paused again.
    if (upright) PauseARunningLevel();
}

void TurnDeviceScreen::PauseARunningLevel() {
    GameplayUi* ui = GameplayUi::Instance();
    if (ui == nullptr || ui->pnlPause.Get() == nullptr) return;
    if (Clock::Main().TimeScale() > 0 && !ui->SceneLoadStarted()) ui->ShowPause();
}

}  // namespace jw
