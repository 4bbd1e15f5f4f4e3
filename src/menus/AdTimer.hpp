// AdTimer: the countdown on the gameplay ad-wait panel. The remaining time is kept between showings,
// so showing the panel again resumes the countdown; when it runs out the failure panel opens.
#pragma once

#include "platform/scene/Registry.hpp"
#include "platform/ui/Image.hpp"

namespace jw {

class AdTimer : public Component {
  public:
    static constexpr const char* kTypeName = "AdTimer";
    static void Describe(TypeBuilder<AdTimer>& t);

    void OnEnable() override;
    void OnFrame() override;

    float timeRemaining = 10;
    Ref<Image> imgFill;
    float startTime = 0;
};

}  // namespace jw
