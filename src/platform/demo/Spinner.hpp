// Spinner: turns its object about its own y axis at a steady rate (scaled time). A demonstration piece.
#pragma once

#include "platform/scene/Registry.hpp"

namespace jw {

class Spinner : public Component {
  public:
    static constexpr const char* kTypeName = "Spinner";
    static void Describe(TypeBuilder<Spinner>& t);
    void OnFrame() override;

    float degreesPerSecond = 45;
};

}  // namespace jw
