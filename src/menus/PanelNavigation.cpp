/*
 * Switches between menu panels by index and keeps a stack of the panels left behind. Forward and
 * back moves go through ActivatePanel, which pushes to history and sets currentIndex; BackButton
 * pops. The gun panel opens only with a network connection, and the shop's models are shown only
 * with that panel.
 */
#include "menus/PanelNavigation.hpp"

#include "menus/GunSelection.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/system/Application.hpp"

namespace jw {

void PanelNavigation::Describe(TypeBuilder<PanelNavigation>& t) {
    t.Field("panels", &PanelNavigation::panels);
    t.Field("currentIndex", &PanelNavigation::currentIndex);
    t.Field("history", &PanelNavigation::history);
    t.Field("gunSelection", &PanelNavigation::gunSelection).Required();
    t.Field("internetMessagePanel", &PanelNavigation::internetMessagePanel);
    t.Field("isConnected", &PanelNavigation::isConnected);
    t.Operation("ActivatePanel", &PanelNavigation::ActivatePanel);
    t.Operation("BackButton", &PanelNavigation::BackButton);
    t.Operation("NextButton", &PanelNavigation::NextButton);
    t.Operation("CheckInternetConnectivity", &PanelNavigation::CheckInternetConnectivity);
    t.Operation("HideInternetMessage", &PanelNavigation::HideInternetMessage);
}

void PanelNavigation::OnFrame() {
    if (Input::Main().KeyDown(Key::Escape) && !Leaving()) BackButton();
}

// True while the shop's loading panel is visible, which makes OnFrame ignore Escape during a load.
// With no shop or loading panel set it is false and Escape works.
bool PanelNavigation::Leaving() const {
    const GunSelection* shop = gunSelection.Get();
    const SceneObject* loading = shop ? shop->pnlLoading.Get() : nullptr;
    return loading && loading->ActiveInHierarchy();
}

void PanelNavigation::ShowGunModels(bool shown) {
    if (GunSelection* shop = gunSelection.Get())
        if (SceneObject* models = shop->gunModels.Get()) models->SetActive(shown);
}

bool PanelNavigation::CheckInternetConnectivity() {
    if (Application::NetworkReachability() != Reachability::NotReachable) {
        Log::Info("Network connection is available.");
        return true;
    }
    Log::Info("No network connection available.");
    return false;
}

void PanelNavigation::HideInternetMessage() {
    if (SceneObject* message = internetMessagePanel.Get()) message->SetActive(false);
}

void PanelNavigation::ActivatePanel(int index) {
    // Tested for every panel, so isConnected always holds the result of the latest call.
    isConnected = CheckInternetConnectivity();
    if (index == kGunPanel && !isConnected) {
        if (SceneObject* message = internetMessagePanel.Get()) message->SetActive(true);
        // Leaves before any panel is hidden, so the current one stays open with the message and
        // history is untouched.
        return;
    }
    for (const Ref<SceneObject>& panel : panels)
        if (SceneObject* p = panel.Get()) p->SetActive(false);
    if (index >= 0 && static_cast<size_t>(index) < panels.size()) {
        if (SceneObject* p = panels[static_cast<size_t>(index)].Get()) p->SetActive(true);
        // The panel being left is recorded unless it is already on top of the stack, or is panel 0
        // with nothing recorded yet. From a fresh start at 0, opening 1 records nothing; opening 3
        // next records 1.
        const bool repeat = !history.empty() && history.back() == currentIndex;
        const bool startOfVisit = history.empty() && currentIndex == 0;
        if (!repeat && !startOfVisit) history.push_back(currentIndex);
        currentIndex = index;
    }
    ShowGunModels(currentIndex == kGunPanel);
}

void PanelNavigation::BackButton() {
    if (GunSelection* shop = gunSelection.Get()) shop->LastSelectedGunOnBackButtonPress();
    // The gun panel and panel 1 have fixed ways back, to 1 and to 0; other panels follow history.
    if (currentIndex == kGunPanel) {
        ShowGunModels(true);
        ActivatePanel(1);
        return;
    }
    if (currentIndex == 1) {
        ActivatePanel(0);
        ShowGunModels(false);
        return;
    }
    if (currentIndex == 3) ShowGunModels(false);
    if (history.empty()) return;
    // Taken off before the call, because ActivatePanel may push the panel being left and a later
    // pop would remove that entry instead.
    const int32_t previous = history.back();
    history.pop_back();
    ActivatePanel(previous);
}

void PanelNavigation::NextButton() {
    // Does nothing on the last panel: with four panels, index 3 gives 4, which is not below 4.
    if (static_cast<size_t>(currentIndex + 1) < panels.size()) ActivatePanel(currentIndex + 1);
}

}  // namespace jw
