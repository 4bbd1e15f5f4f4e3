/*
 * Ties Input's latching to the engine's frame start callback.
 */
#include "platform/input/InputSystem.hpp"

#include "platform/input/Input.hpp"

namespace jw {

void InputSystem::OnFrameStart() {
    Input::Main().BeginFrame();
}

}  // namespace jw
