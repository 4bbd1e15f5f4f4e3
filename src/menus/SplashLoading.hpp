// SplashLoading: a timed splash bar that, once full, waits, asks for the app-open advertisement and
// loads the main menu by name. The start scene may use it instead of Splash's privacy and loading
// panels.
#pragma once

#include <string>

#include "platform/scene/Registry.hpp"
#include "platform/ui/Image.hpp"

namespace jw {

class SplashLoading : public Component {
  public:
    static constexpr const char* kTypeName = "SplashLoading";
    static constexpr float kWaitAroundAd = 2;

    static void Describe(TypeBuilder<SplashLoading>& t);

    void OnFirstRun() override;
    void OnFrame() override;

    Routine SceneLoadWithAd();

    std::string NewLevel = "MainMenu";
    Ref<Image> fillImage;
    float totalTime_ = 9;
    float timer_ = 0;
    bool isRoutineRunning = false;
};

}  // namespace jw
