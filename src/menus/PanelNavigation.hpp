// PanelNavigation: the main menu's panels, one shown at a time, with next and back and a history of
// the panels to return to. Panel 2 is the gun shop: its showcase is visible exactly while it is shown,
// and opening it needs a network. Back from the shop goes to panel 1, back from panel 1 to panel 0;
// back from any other panel returns through the history. The Escape key (a phone's back button) is
// the back button too.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/Registry.hpp"

namespace jw {

class GunSelection;

class PanelNavigation : public Component {
  public:
    static constexpr const char* kTypeName = "PanelNavigation";
    static constexpr int kGunPanel = 2;

    static void Describe(TypeBuilder<PanelNavigation>& t);

    void OnFrame() override;

    void ActivatePanel(int index);
    void BackButton();
    void NextButton();
    bool CheckInternetConnectivity();
    // The internet message's own close button.
    void HideInternetMessage();

    std::vector<Ref<SceneObject>> panels;
    int32_t currentIndex = 0;
    // A stack: the last entry is its top.
    std::vector<int32_t> history;
    Ref<GunSelection> gunSelection;
    Ref<SceneObject> internetMessagePanel;
    bool isConnected = false;

  private:
    void ShowGunModels(bool shown);
    // The loading panel is up: the menu is on its way out and takes no back press.
    bool Leaving() const;
};

}  // namespace jw
