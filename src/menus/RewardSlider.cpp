/*
 * Runs a marker back and forth along a bar, turns its position into a section number and pays that
 * section once. Each frame Slide moves the marker and ShowTextForDivision enlarges the label under
 * it; the stop button's listener leads to StopSlidingAndLogDivision, which computes the section
 * again, stores the coins through Grant and closes the bar with a routine. isSliding is the shared
 * switch: it drives the movement and also marks the reward as still unpaid. Section numbers start
 * at 1, while the tables and label list start at 0.
 */
#include "menus/RewardSlider.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/log/Log.hpp"
#include "platform/prefs/PreferencesStore.hpp"
#include "platform/time/Clock.hpp"
#include "progress/ProgressKeys.hpp"
#include "services/AdsManager.hpp"

namespace jw {

namespace {

constexpr int kSliderRewardCode = 2;

// The total is the text shown and coins is the amount stored; they differ by 5000, so the "4X"
// section shows 20000 and adds 15000. Change both together.
struct Section {
    const char* label;
    const char* total;
    int32_t coins;
    const char* logLine;
};

// Index = section - 1.
constexpr Section kSections[] = {
    {"2X", "10000", 5000, "Stopped in Division 1 (10000)"},
    {"3X", "15000", 10000, "Stopped in Division 2 (15000)"},
    {"4X", "20000", 15000, "Stopped in Division 3 (20000)"},
    {"5X", "25000", 20000, "Stopped in Division 4 (25000)"},
};
// Written by hand, so it must follow the length of kSections: it bounds both the lookup in
// SectionFor and the loop in SetDivisionTexts.
constexpr int kSectionCount = 4;

// Null outside 1 to 4. The divisions field can be set higher, and a marker in section 5 then has
// no entry: its total is not updated and no coins are paid.
const Section* SectionFor(int division) {
    return division >= 1 && division <= kSectionCount ? &kSections[division - 1] : nullptr;
}

void SetActive(const Ref<SceneObject>& ref, bool active) {
    if (SceneObject* o = ref.Get()) o->SetActive(active);
}

}  // namespace

void RewardSlider::Describe(TypeBuilder<RewardSlider>& t) {
    t.Field("parentImage", &RewardSlider::parentImage);
    t.Field("childImage", &RewardSlider::childImage);
    t.Field("divisions", &RewardSlider::divisions);
    t.Field("speed", &RewardSlider::speed);
    t.Field("divisionTexts", &RewardSlider::divisionTexts);
    t.Field("dynamicDivisionText", &RewardSlider::dynamicDivisionText).Required();
    t.Field("stopButton", &RewardSlider::stopButton);
    t.Field("direction", &RewardSlider::direction);
    t.Field("isSliding", &RewardSlider::isSliding);
    t.Field("multipliedRewardText", &RewardSlider::multipliedRewardText);
    t.Field("DoubleRewardSucessGuideLine", &RewardSlider::DoubleRewardSucessGuideLine);
    t.Field("DoubleRewardFailGuideLine", &RewardSlider::DoubleRewardFailGuideLine);
    t.Operation("ShowTextForDivision", &RewardSlider::ShowTextForDivision);
    t.Operation("HideAllTexts", &RewardSlider::HideAllTexts);
    t.Operation("SetDivisionTexts", &RewardSlider::SetDivisionTexts);
    t.Operation("StopSlidingAndLogDivision", &RewardSlider::StopSlidingAndLogDivision);
}

void RewardSlider::OnFirstRun() {
    Log::Info(fmt::format("{}", Clock::Main().TimeScale()), this);
    SetActive(DoubleRewardSucessGuideLine, false);
    SetActive(DoubleRewardFailGuideLine, false);
    if (Button* button = stopButton.Get()) {
        // The listener holds a reference instead of a bare this, and looks it up on each press, so
        // a press that finds no slider does nothing.
        Ref<RewardSlider> self(this);
        button->AddPressListener([self] {
            if (RewardSlider* slider = self.Get()) slider->StopSlidingAndLogDivision();
        });
    }
    SetDivisionTexts();
    if (RichText* total = dynamicDivisionText.Get()) total->text.clear();
    if (divisions < 1)
        Log::Error(fmt::format("RewardSlider.divisions is {}: it needs at least 1", divisions), this);
}

void RewardSlider::OnFrame() {
    // Set on every frame, also after the marker has stopped, so a time scale changed elsewhere
    // lasts only until this component's next frame.
    Clock::Main().TimeScale(1);
    if (isSliding) Slide();
}

// Dividing by the scale factor gives the units that anchoredPosition uses: 800 on screen at a
// factor of 2 is 400.
float RewardSlider::BarWidth() {
    RectWidget* bar = missing_.Need(parentImage, "parentImage");
    return bar ? bar->ScreenRect().width / bar->ScaleFactor() : 0.0f;
}

// A missing marker is not reported here, because Slide has already asked missing_ for it.
float RewardSlider::MarkerWidth() {
    RectWidget* marker = childImage.Get();
    return marker ? marker->ScreenRect().width / marker->ScaleFactor() : 0.0f;
}

void RewardSlider::Slide() {
    RectWidget* marker = missing_.Need(childImage, "childImage");
    const float W = BarWidth();
    // Written as !(W > 0) so that a NaN width stops here too; the check on divisions protects the
    // division at the end.
    if (marker == nullptr || !(W > 0) || divisions < 1) return;
    const float w = MarkerWidth();
    float x = marker->anchoredPosition.x + direction * speed * Clock::Main().DeltaTime();
    // The marker's edge, not its centre, stops at the bar's end: a bar of 400 and a marker of 40
    // keep x within -180 to 180. The position is set to the limit and the direction to a fixed
    // sign, so a long frame cannot leave the marker outside or turning on the spot.
    if (x > W / 2 - w / 2) {
        x = W / 2 - w / 2;
        direction = -1;
    } else if (x < w / 2 - W / 2) {
        x = w / 2 - W / 2;
        direction = 1;
    }
    marker->anchoredPosition.x = x;
    ShowTextForDivision(GetCurrentDivision(x, W, W / static_cast<float>(divisions)));
}

// Shifts the centre-based position to one measured from the left edge and rounds up. With a bar of
// 400 and sections of 100, x = -180 gives 0.2 and section 1, x = 0 gives exactly 2 and section 2,
// and x = 180 gives 3.8 and section 4.
int RewardSlider::GetCurrentDivision(float childX, float parentWidth, float divisionWidth) {
    const int last = std::max(divisions, 1);
    const float n = std::ceil((parentWidth / 2 + childX) / divisionWidth);
    // NaN (a bar of no width) and anything left of the bar fall in the first section.
    if (!(n >= 1)) return 1;
    // Compared as floats before the cast, since converting an infinite or huge n to int would be
    // undefined.
    return n >= static_cast<float>(last) ? last : static_cast<int>(n);
}

// Nothing is hidden: the labels only go back to the normal font size.
void RewardSlider::HideAllTexts() {
    for (const Ref<RichText>& label : divisionTexts)
        if (RichText* text = label.Get()) text->fontSize = kNormalFontSize;
}

void RewardSlider::ShowTextForDivision(int divisionIndex) {
    HideAllTexts();
    if (divisionIndex < 1 || static_cast<size_t>(divisionIndex) > divisionTexts.size()) return;
    if (RichText* label = divisionTexts[static_cast<size_t>(divisionIndex - 1)].Get()) {
        label->Object()->SetActive(true);
        label->fontSize = kHighlightFontSize;
    }
    RichText* total = missing_.Need(dynamicDivisionText, "dynamicDivisionText");
    if (total == nullptr) return;
    total->fontSize = kNormalFontSize;
    if (const Section* section = SectionFor(divisionIndex)) total->text = section->total;
}

void RewardSlider::SetDivisionTexts() {
    // With fewer than four labels none is written, which keeps the indexes below valid; labels
    // after the fourth keep their own text.
    if (divisionTexts.size() <= 3) return;
    for (int i = 0; i < kSectionCount; ++i)
        if (RichText* text = divisionTexts[static_cast<size_t>(i)].Get()) text->text = kSections[i].label;
}

void RewardSlider::StopSlidingAndLogDivision() {
    // Stopped once: the marker's section was paid already.
    if (!isSliding) return;
    AdsManager* ads = AdsManager::Instance();
    // This branch leaves isSliding set, so the marker keeps moving and the player can press again.
    if (ads == nullptr || !ads->RewardIsAvailable()) {
        SetActive(DoubleRewardFailGuideLine, true);
        if (ads) ads->HideBannerRectangle();
        return;
    }
    ads->HideBannerRectangle();
    // Cleared before paying, so a repeated press returns at the top and Slide no longer moves the
    // marker.
    isSliding = false;
    const float W = BarWidth();
    const RectWidget* marker = childImage.Get();
    const float x = marker ? marker->anchoredPosition.x : 0.0f;
    const int d = GetCurrentDivision(x, W, W / static_cast<float>(std::max(divisions, 1)));
    ads->ShowRewarded(kSliderRewardCode);
    Log::Info(fmt::format("cur div ; {}", d), this);
    Grant(d);
    SetActive(DoubleRewardFailGuideLine, false);
    StartRoutine(DelayedPanel());
}

void RewardSlider::Grant(int division) {
    const Section* section = SectionFor(division);
    if (section == nullptr) {
        Log::Info("Stopped in an unknown division!", this);
        return;
    }
    PreferencesStore& store = PreferencesStore::Current();
    store.SetInt(keys::kTotalCoins, store.GetInt(keys::kTotalCoins) + section->coins);
    // The coins are already stored at this point; a missing text only costs the display.
    if (Text* text = multipliedRewardText.Get())
        text->text = section->total;
    else
        Log::Error("multipliedRewardText is not assigned!", this);
    Log::Info(section->logLine, this);
}

Routine RewardSlider::DelayedPanel() {
    co_await Wait{kGuideLineDelay};
    SetActive(DoubleRewardSucessGuideLine, true);
    Object()->SetActive(false);
}

}  // namespace jw
