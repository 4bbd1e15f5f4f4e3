// Latches Input::Main() at the start of every frame. The app adds it to the engine once, after the
// backends have read this frame's platform events.
#pragma once

#include "platform/scene/Engine.hpp"

namespace jw {

class InputSystem final : public EngineSystem {
  public:
    void OnFrameStart() override;
};

}  // namespace jw
