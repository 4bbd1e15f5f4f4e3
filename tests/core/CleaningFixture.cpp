/*
 * Makes masks of exact bytes, and puts the static progress values and the input state back to
 * their start around each test, since both outlive a single fixture.
 */
#include "CleaningFixture.hpp"

#include "core/WasherGun.hpp"
#include "platform/input/Input.hpp"
#include "progress/GameplaySettings.hpp"

namespace jw::test {

TexturePtr MakeMask(int width, int height, Texel fill, std::string name) {
    auto mask = std::make_shared<Texture>(width, height, std::move(name));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetTexel(*mask, x, y, fill);
    return mask;
}

Texel TexelAt(const Texture& texture, int x, int y) {
    const std::array<uint8_t, 4> p = texture.TexelBytes(x, y);
    return {p[0], p[1], p[2], p[3]};
}

void SetTexel(Texture& texture, int x, int y, Texel texel) {
    texture.SetTexelBytes(x, y, {texel.r, texel.g, texel.b, texel.a});
}

void CleaningFixture::SetUp() {
    EngineFixture::SetUp();
    WasherGun::newPercentageHasBeenCleaned = 0;
    WasherGun::totalObjectPercentgeHasBeenCleanedTextValue = 0;
    GameplaySettings::isTimeStart = false;
    Input::Main().Reset();
    // The engine gets the address of a member, so TearDown has to take the system out again before
    // the fixture is destroyed.
    Engine::Main().AddSystem(&input_);
}

void CleaningFixture::TearDown() {
    EngineFixture::TearDown();
    Engine::Main().RemoveSystem(&input_);
    Input::Main().Reset();
}

}  // namespace jw::test
