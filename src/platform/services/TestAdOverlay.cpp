/*
 * Builds every test ad panel once, hidden, on a shared overlay canvas; afterwards it only switches
 * panels on and off and rewrites their texts. ShowFullScreen sets a format, a countdown and an end
 * handler; OnFrame then runs the time down and Refresh turns it into text and visible buttons. The
 * close and continue buttons, the rewarded countdown reaching zero and outside callers all end in
 * EndShowing, which hides the panel and runs the handler. The widget pointers are filled in
 * OnCreate, so it has to run before the methods that draw.
 */
#include "platform/services/TestAdOverlay.hpp"

#include <fmt/format.h>

#include <cmath>

#include "platform/scene/SceneObject.hpp"
#include "platform/services/ServiceUi.hpp"
#include "platform/time/Clock.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectWidget.hpp"
#include "platform/ui/Text.hpp"

namespace jw {

namespace ui = service_ui;

namespace {

constexpr int kSortOrder = 1000;  // over every game canvas
const Color kAdYellow{0.98f, 0.82f, 0.18f, 1};
const Color kAdInk{0.08f, 0.08f, 0.1f, 1};
const Color kScreen{0.07f, 0.1f, 0.17f, 1};
const Color kButton{0.2f, 0.45f, 0.85f, 1};

const char* FullScreenTitle(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return "Rewarded video";
        case AdFormat::AppOpen:
            return "App-open advertisement";
        default:
            return "Interstitial";
    }
}

}  // namespace

// Looks the component up on the canvas root at each call, so a later call finds the existing
// panels instead of adding a second set. Returns null when the canvas cannot be had, which callers
// must check.
TestAdOverlay* TestAdOverlay::Get() {
    SceneObject* root = ui::Overlay("TestAds", kSortOrder);
    if (root == nullptr) return nullptr;
    if (auto* overlay = root->Get<TestAdOverlay>()) return overlay;
    return root->AddComponent<TestAdOverlay>();
}

void TestAdOverlay::OnCreate() {
    SceneObject* root = Object();
    banner_ = ui::Block(root, "Banner", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}}, kAdYellow);
    ui::Label(banner_, "Label", "Test ad  |  banner", ui::Fill(), 44, TextAlignment::Center, kAdInk);
    // 450 x 375 is the 300 x 250 format of the label drawn at 1.5 times its size.
    rectangle_ = ui::Block(root, "Rectangle", {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {450, 375}}, kAdYellow);
    ui::Label(rectangle_, "Label", "Test ad\nmedium rectangle\n300 x 250", ui::Fill(), 44,
              TextAlignment::Center, kAdInk);
    banner_->SetActive(false);
    rectangle_->SetActive(false);
    BuildFullScreen();
    inspector_ = ui::Block(root, "Inspector", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1200, 820}},
                           Color{0.12f, 0.12f, 0.14f, 1});
    ui::Label(inspector_, "Title", "Ad inspector (test ad network)",
              {{0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-40, 80}}, 52);
    inspectorText_ =
        ui::Label(inspector_, "Formats", "", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 10}, {-80, -260}}, 36,
                  TextAlignment::TopLeft);
    ui::AddButton(inspector_, "Close", "Close", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {360, 120}},
                  kButton, [this] {
                      // The handler is moved into a local before it runs, so a handler that opens
                      // the inspector again can store a new one without replacing the function
                      // being executed.
                      inspector_->SetActive(false);
                      if (auto done = std::move(onInspectorClose_)) done();
                  });
    inspector_->SetActive(false);
}

void TestAdOverlay::BuildFullScreen() {
    fullScreen_ = ui::Block(Object(), "FullScreen", ui::Fill(), kScreen);
    SceneObject* badge =
        ui::Block(fullScreen_, "Badge", {{0, 1}, {0, 1}, {0, 1}, {40, -40}, {300, 100}}, kAdYellow);
    ui::Label(badge, "Label", "Test ad", ui::Fill(), 56, TextAlignment::Center, kAdInk);
    title_ =
        ui::Label(fullScreen_, "Title", "", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 170}, {0, 140}}, 96);
    detail_ =
        ui::Label(fullScreen_, "Detail", "", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 50}, {0, 70}}, 36);
    countdown_ =
        ui::Label(fullScreen_, "Countdown", "", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -80}, {0, 100}}, 72,
                  TextAlignment::Center, kAdYellow);
    // One button serves several formats, so format_ is read when it is pressed, not here. Only a
    // rewarded video counts as closed early; an interstitial closed by its button has been
    // watched.
    close_ = ui::AddButton(
        fullScreen_, "Close", "Close", {{1, 1}, {1, 1}, {1, 1}, {-40, -40}, {440, 120}}, kButton,
        [this] { EndShowing(format_ == AdFormat::Rewarded ? Ending::ClosedEarly : Ending::Watched); });
    continue_ = ui::AddButton(fullScreen_, "Continue", "Continue to the game",
                              {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 140}, {720, 150}}, kButton,
                              [this] { EndShowing(Ending::Watched); });
    fullScreen_->SetActive(false);
}

void TestAdOverlay::SetBanner(AdFormat size, AdPlacement placement, bool visible, const std::string& unitId) {
    SceneObject* view = size == AdFormat::Banner ? banner_ : rectangle_;
    auto* rect = view->Get<RectWidget>();
    const bool top = placement == AdPlacement::Top || placement == AdPlacement::TopLeft;
    // Anchors and pivot share this edge value, so the panel sits against its edge and extends
    // inwards. TopLeft gives 1, which puts the rectangle's top-left corner at the canvas's; a
    // placement other than Top or TopLeft gives 0, the bottom.
    const float edge = top ? 1.0f : 0.0f;
    if (size == AdFormat::Banner) {
        rect->anchorMin = {0, edge};
        rect->anchorMax = {1, edge};
    } else {
        rect->anchorMin = rect->anchorMax = {0, edge};
    }
    rect->pivot = {size == AdFormat::Banner ? 0.5f : 0.0f, edge};
    if (auto* label = view->FindChild("Label")->Get<Text>())
        label->text = size == AdFormat::Banner ? fmt::format("Test ad  |  banner  |  {}", unitId)
                                               : std::string("Test ad\nmedium rectangle\n300 x 250");
    view->SetActive(visible);
}

void TestAdOverlay::ShowFullScreen(AdFormat format, const std::string& unitId, float seconds,
                                   EndHandler onEnd) {
    format_ = format;
    showing_ = true;
    secondsLeft_ = seconds;
    onEnd_ = std::move(onEnd);
    title_->text = FullScreenTitle(format);
    detail_->text = fmt::format("Ad unit: {}", unitId);
    close_->Object()->FindChild("Label")->Get<Text>()->text =
        format == AdFormat::Rewarded ? "Close (no reward)" : "Close";
    fullScreen_->SetActive(true);
    // Drawn at once, so the panel does not show the previous advertisement's countdown and buttons
    // until the next frame.
    Refresh();
}

bool TestAdOverlay::EndShowing(Ending ending) {
    if (!showing_) return false;
    // Cleared before the handler runs: a nested EndShowing then returns false, and a handler that
    // opens another advertisement keeps it, because nothing here touches the state afterwards.
    showing_ = false;
    fullScreen_->SetActive(false);
    if (auto done = std::move(onEnd_)) done(ending);
    return true;
}

void TestAdOverlay::ShowInspector(const std::string& report, std::function<void()> onClose) {
    inspectorText_->text = report;
    onInspectorClose_ = std::move(onClose);
    inspector_->SetActive(true);
}

bool TestAdOverlay::InspectorOpen() const {
    return inspector_ != nullptr && inspector_->ActiveSelf();
}

void TestAdOverlay::OnFrame() {
    if (!showing_) return;
    // Held at zero, so the tests against zero here and in Refresh stay exact after a long frame.
    secondsLeft_ = std::max(0.0f, secondsLeft_ - Clock::Main().UnscaledDeltaTime());
    if (format_ == AdFormat::Rewarded && secondsLeft_ <= 0) {
        // Returns without Refresh, since the panel is hidden by now and the handler may have
        // started another format.
        EndShowing(Ending::Watched);
        return;
    }
    Refresh();
}

void TestAdOverlay::Refresh() {
    // Rounded up, so 2.1 seconds left reads as 3 and 0.2 as 1. Zero appears only when the time has
    // fully run out, which is what reveals the interstitial's close button.
    const int whole = static_cast<int>(std::ceil(secondsLeft_));
    switch (format_) {
        case AdFormat::Rewarded:
            countdown_->text = fmt::format("Reward in {} s", whole);
            close_->Object()->SetActive(true);
            continue_->Object()->SetActive(false);
            break;
        case AdFormat::AppOpen:
            countdown_->text = "Welcome back";
            close_->Object()->SetActive(false);
            continue_->Object()->SetActive(true);
            break;
        default:
            countdown_->text = whole > 0 ? fmt::format("Close in {} s", whole) : "";
            close_->Object()->SetActive(whole <= 0);
            continue_->Object()->SetActive(false);
            break;
    }
}

}  // namespace jw
