#include "menus/Loading.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/base/AssetPaths.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/time/Clock.hpp"
#include "services/AdsManager.hpp"

namespace jw {

namespace {

int32_t gBuildIndex = 0;

constexpr const char* kSplashSceneName = "Splash Screen";
constexpr float kAfterBarWait = 0.1f;

}  // namespace

void Loading::Describe(TypeBuilder<Loading>& t) {
    t.Field("loadingTime", &Loading::loadingTime);
    t.Field("delayTime", &Loading::delayTime);
    t.Field("imageLoading", &Loading::imageLoading).Required();
    t.Field("isLoadScene", &Loading::isLoadScene);
    t.Field("loadingPercentageText", &Loading::loadingPercentageText);
}

int32_t Loading::BuildIndex() {
    return gBuildIndex;
}

void Loading::BuildIndex(int32_t index) {
    gBuildIndex = index;
}

std::string Loading::PercentText(float fill) {
    // Whole percent with halves away from zero, as the bar's text has always shown them.
    return fmt::format("{}%", static_cast<int>(std::round(fill * 100.0f)));
}

void Loading::ShowFill(float fill) {
    if (Image* bar = imageLoading.Get()) bar->fillAmount = fill;
    if (Text* label = loadingPercentageText.Get()) label->text = PercentText(fill);
}

void Loading::OnEnable() {
    Scene* scene = Engine::Main().CurrentScene();
    if (scene && scene->Name() != kSplashSceneName) {
        if (AdsManager* ads = AdsManager::Instance()) ads->ShowBannerRectangle();
    }
    Clock::Main().TimeScale(1);
    ShowFill(0);
    if (isLoadScene) {
        StartRoutine(LoadSceneWithIndicator());
    } else {
        Object()->SetActive(false);
    }
}

void Loading::OnDisable() {
    if (AdsManager* ads = AdsManager::Instance()) ads->HideBannerRectangle();
}

Routine Loading::LoadSceneWithIndicator() {
    const Clock& clock = Clock::Main();
    const float start = clock.Time();
    const float end = start + loadingTime;
    while (clock.Time() < end) {
        const float fill =
            loadingTime > 0 ? std::clamp((clock.Time() - start) / loadingTime, 0.0f, 1.0f) : 1.0f;
        ShowFill(fill);
        if (loadingPercentageText.Get()) Log::Info(fmt::format("loading in progress{}", clock.TimeScale()));
        co_await Wait{delayTime};
    }
    if (AdsManager* ads = AdsManager::Instance()) ads->HideBannerRectangle();
    co_await Wait{kAfterBarWait};
    ShowFill(1);
    // Read only now: callers may set the index after showing the panel.
    StartRoutine(LoadSceneAsync(BuildIndex()));
}

// An index outside the build list, or one whose scene file is missing, would leave the player on a
// full bar: the main menu loads instead.
int Loading::CheckedIndex(int index) const {
    const auto entry = Engine::Main().Builds().ByIndex(index);
    if (!entry) {
        Log::Error(
            fmt::format("Loading: build index {} is not in the build list; loading the main menu instead",
                        index),
            this);
        return kMainMenuIndex;
    }
    // Hand-written scenes lie in the asset folder, generated ones among the baked assets.
    const bool found = AssetPaths::Resolve("scenes/" + entry->file).ok() ||
                       std::filesystem::exists(AssetPaths::ScenesDir() / entry->file);
    if (!found) {
        Log::Error(
            fmt::format("Loading: the scene file '{}' of build index {} is missing; loading the main menu "
                        "instead",
                        entry->file, index),
            this);
        return kMainMenuIndex;
    }
    return index;
}

Routine Loading::LoadSceneAsync(int index) {
    isLoadScene = false;
    Engine::Main().RequestLoad(CheckedIndex(index));
    co_await NextFrame();
}

}  // namespace jw
