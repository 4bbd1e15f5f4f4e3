// A pressable widget. A press is a pointer that went down on the button and comes up over it again;
// a release elsewhere presses nothing. Each of its three moments (press, pointer down, pointer up)
// runs the calls the scene wired, then the callbacks game code added. A button that is not
// interactable still takes the pointer, so nothing under it is hit, but does nothing with it.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/OperationCall.hpp"
#include "platform/ui/PointerHandler.hpp"

namespace jw {

class Button : public Component, public PointerHandler {
  public:
    static constexpr const char* kTypeName = "Button";
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // what the renderer tints; the graphic on this object when unset
    std::vector<OperationCall> onPress;
    std::vector<OperationCall> onPointerDown;
    std::vector<OperationCall> onPointerUp;

    static void Describe(TypeBuilder<Button>& t);

    void AddPressListener(std::function<void()> listener);
    void AddPointerDownListener(std::function<void()> listener);
    void AddPointerUpListener(std::function<void()> listener);
    // Drops the callbacks game code added; the scene's wiring stays.
    void RemoveCodeListeners();

    // Held down by at least one pointer that went down on it: the renderer's pressed look.
    bool IsPressed() const { return interactable && !pressedBy_.empty(); }
    Graphic* TargetGraphic() const;
    // Runs the press listeners as a tap on it would (keyboard shortcuts, the driver); nothing when the
    // button is not interactable or not running.
    void Press();

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;

  private:
    using Callbacks = std::vector<std::function<void()>>;
    void Fire(const std::vector<OperationCall>& wired, const Callbacks& code, std::string_view listener);

    Callbacks pressCode_;
    Callbacks downCode_;
    Callbacks upCode_;
    std::vector<int> pressedBy_;  // pointers that went down on it and are still down
};

}  // namespace jw
