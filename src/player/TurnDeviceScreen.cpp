#include "player/TurnDeviceScreen.hpp"

#include "platform/ui/Screen.hpp"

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
    if (cover->ActiveSelf() != upright) cover->SetActive(upright);
}

}  // namespace jw
