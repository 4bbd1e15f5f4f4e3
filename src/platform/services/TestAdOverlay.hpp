// TestAdOverlay: how the built-in test ad network looks. It lives on the overlay canvas "TestAds" that
// survives scene loads and draws every format with the engine's own widgets: the banner as a strip at
// the top or bottom edge, the medium rectangle at its corner, and the interstitial, rewarded video and
// app-open advertisement full screen with a clear "Test ad" label. A full-screen format covers the game
// and takes every pointer. The rewarded video counts down in real time (the game's time scale does not
// hold an advertisement) and can be closed early; the interstitial's close button appears after a short
// delay; the app-open advertisement has a "Continue to the game" button. The inspector panel lists each
// format's state. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.hpp"
#include "platform/services/AdsSdk.hpp"

namespace jw {

class Text;
class Button;

class TestAdOverlay : public Component {
  public:
    // How a full-screen advertisement ended: watched to its end, or closed before.
    enum class Ending { Watched, ClosedEarly };
    using EndHandler = std::function<void(Ending)>;

    // The overlay of the current scene, made on first use; null while no scene is loaded.
    static TestAdOverlay* Get();

    void SetBanner(AdFormat size, AdPlacement placement, bool visible, const std::string& unitId);
    // Opens a full-screen format; `seconds` is the rewarded countdown or the delay of the interstitial's
    // close button. `onEnd` runs once, when the player (or the driver) ends it.
    void ShowFullScreen(AdFormat format, const std::string& unitId, float seconds, EndHandler onEnd);
    bool ShowingFullScreen() const { return showing_; }
    AdFormat ShowingFormat() const { return format_; }
    // Ends the showing format as its own buttons would: Watched plays it out, ClosedEarly closes it.
    bool EndShowing(Ending ending);
    float SecondsLeft() const { return secondsLeft_; }

    void ShowInspector(const std::string& report, std::function<void()> onClose);
    bool InspectorOpen() const;

    void OnCreate() override;
    void OnFrame() override;

  private:
    void BuildFullScreen();
    void Refresh();

    SceneObject* banner_ = nullptr;
    SceneObject* rectangle_ = nullptr;
    SceneObject* fullScreen_ = nullptr;
    SceneObject* inspector_ = nullptr;
    Text* title_ = nullptr;
    Text* detail_ = nullptr;
    Text* countdown_ = nullptr;
    Text* inspectorText_ = nullptr;
    Button* close_ = nullptr;
    Button* continue_ = nullptr;
    bool showing_ = false;
    AdFormat format_ = AdFormat::Interstitial;
    float secondsLeft_ = 0;
    EndHandler onEnd_;
    std::function<void()> onInspectorClose_;
};

}  // namespace jw
