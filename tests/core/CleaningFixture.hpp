// The cleaning tests' fixture: the headless engine with input latching, the static progress values
// reset, and masks made of exact bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/InputSystem.hpp"
#include "platform/render/Texture.hpp"
#include "support/EngineFixture.hpp"

namespace jw::test {

struct Texel {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Texel&) const = default;
};

// A readable mask of w x h texels, all `fill`.
TexturePtr MakeMask(int width, int height, Texel fill, std::string name = "test mask");
Texel TexelAt(const Texture& texture, int x, int y);
void SetTexel(Texture& texture, int x, int y, Texel texel);

class CleaningFixture : public EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

  private:
    InputSystem input_;
};

}  // namespace jw::test
