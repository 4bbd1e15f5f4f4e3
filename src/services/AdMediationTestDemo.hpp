// AdMediationTestDemo: the advertising test screen. Its six buttons stay locked for the first 5 s of
// real time after the screen opens (the time scale does not delay it), then drive every format of the
// facade; the banner and rectangle buttons toggle, without asking the facade what it shows.
#pragma once

#include "platform/scene/Registry.hpp"
#include "platform/ui/Button.hpp"

namespace jw {

class AdMediationTestDemo : public Component {
  public:
    static constexpr const char* kTypeName = "AdMediationTestDemo";
    static void Describe(TypeBuilder<AdMediationTestDemo>& t);

    Ref<Button> testSuiteBtn;
    Ref<Button> bannerBtn;
    Ref<Button> rectBtn;
    Ref<Button> intersBtn;
    Ref<Button> rewardedBtn;
    Ref<Button> resetGDPRBtn;
    float currentTime = 0;
    bool showBanner = false;
    bool showRect = false;
    bool adActive = false;

    void showBannerAd();
    void showRectAd();
    void showInters();
    void showRewarded();
    void showAdInspector();
    void showOpenAppAd();

    void OnFirstRun() override;
    void OnFrame() override;

  private:
    void enableBtns(bool isEnabled);
};

}  // namespace jw
