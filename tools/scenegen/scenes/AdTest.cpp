// The advertising test screen, "ad_test": every advertising format, the ad inspector and the consent
// reset on buttons, which unlock a few seconds after the screen opens; the services start with it.
#include <fmt/format.h>

#include "GeneratedScenes.hpp"
#include "MenuWidgets.hpp"

namespace jw::scenegen {
namespace {

struct FormatButton {
    const char* name;
    const char* label;
    const char* call;
    const char* field;  // the AdMediationTestDemo field that holds it
};
// Two rows of three; "Reset consent" under them calls the consent flow instead.
const FormatButton kButtons[6] = {
    {"Banner", "Banner on / off", "AdMediationTestDemo.showBannerAd", "bannerBtn"},
    {"Rectangle", "Rectangle on / off", "AdMediationTestDemo.showRectAd", "rectBtn"},
    {"Interstitial", "Interstitial", "AdMediationTestDemo.showInters", "intersBtn"},
    {"Rewarded", "Rewarded video", "AdMediationTestDemo.showRewarded", "rewardedBtn"},
    {"App open", "App-open ad", "AdMediationTestDemo.showOpenAppAd", ""},
    {"Inspector", "Ad inspector", "AdMediationTestDemo.showAdInspector", "testSuiteBtn"},
};

void Build(SceneBuilder& b) {
    Node services = b.Root("Services");
    services.Add("InitializeAdsManager").Set("TestAds", true);
    auto consent = services.Add("GDPRScript");
    services.Add("PushNotification");
    services.Add("InAppReview");
    services.Add("ServicesBootstrap");

    Node canvas = Canvas(b, "Canvas", 0, 1.0f);
    auto demo = canvas.Add("AdMediationTestDemo");
    Picture(canvas, "Background", Fill(), "sprites/white.png", {0.16f, 0.19f, 0.24f, 1});
    Caption(canvas, "Title", Place{{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 330}, {0, 100}},
            "Advertising test screen", 72);
    Caption(canvas, "Hint", Place{{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 250}, {0, 60}},
            "The buttons unlock 5 seconds after the screen opens", 36, {0.8f, 0.85f, 0.9f, 1});
    Node buttons = Widget(canvas, "Buttons", Fill());
    const Color blue{0.2f, 0.45f, 0.85f, 1};
    for (int i = 0; i < 6; ++i) {
        const FormatButton& f = kButtons[i];
        const Vec2 at{-470.0f + 470.0f * static_cast<float>(i % 3), i < 3 ? 90.0f : -100.0f};
        Node button = MenuButton(buttons, f.name, At({0.5f, 0.5f}, at, {440, 150}), f.label, 44, blue,
                                 {{canvas.Ref(), f.call}});
        if (*f.field != '\0') demo.Set(f.field, button.Ref());
    }
    Node reset =
        MenuButton(buttons, "Reset consent", At({0.5f, 0.5f}, {0, -290}, {440, 150}), "Reset consent", 44,
                   blue, {{consent.Ref(), "GDPRScript.resetGDPRConsentMessage"}});
    demo.Set("resetGDPRBtn", reset.Ref());
}

const bool registered = AddScene("ad_test", Build);

}  // namespace
}  // namespace jw::scenegen
