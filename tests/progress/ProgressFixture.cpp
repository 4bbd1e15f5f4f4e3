#include "ProgressFixture.hpp"

#include "core/WasherGun.hpp"
#include "progress/GameplaySettings.hpp"

namespace jw::test {

void ProgressFixture::SetUp() {
    EngineFixture::SetUp();
    WasherGun::newPercentageHasBeenCleaned = 0;
    WasherGun::totalObjectPercentgeHasBeenCleanedTextValue = 0;
    GameplaySettings::isTimeStart = false;
}

}  // namespace jw::test
