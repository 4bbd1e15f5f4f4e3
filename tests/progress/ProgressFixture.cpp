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

int ProgressFixture::LogCount(LogLevel level, std::string_view fragment) {
    int n = 0;
    for (const std::string& text : Log::Texts(level))
        if (text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace jw::test
