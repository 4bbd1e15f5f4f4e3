// LookSpeedSetting: the look-speed row of the settings panel. Slower and faster buttons step the
// saved look speed (LookSpeed, 1 to 10) and the row shows the step as a number and a bar; the next
// gameplay scene's controller turns at that speed.
#pragma once

#include "platform/scene/Registry.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace jw {

class LookSpeedSetting : public Component {
  public:
    static constexpr const char* kTypeName = "LookSpeedSetting";
    static void Describe(TypeBuilder<LookSpeedSetting>& t);

    void OnFirstRun() override;

    void Slower();
    void Faster();

    Ref<Text> valueText;
    Ref<Image> speedBar;  // optional: filled to the step's share of the fastest

  private:
    void Step(int32_t by);
    void Show();
};

}  // namespace jw
