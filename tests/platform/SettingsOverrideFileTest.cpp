// The player's settings override as something other than a small plain file: a named pipe, a link to
// an endless device, a huge file. Each is refused at once with the file named, and the defaults stay.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "platform/base/Settings.hpp"
#include "platform/log/Log.hpp"
#include "support/DriverProcess.hpp"

namespace jw::test {
namespace {

TEST(SettingsOverrideFile, PipesDevicesAndHugeFilesAreRefusedWithoutReading) {
    const auto dir = FreshTempDir("settings-hostile");
    std::ofstream(dir / "defaults.json") << R"({"volume": 0.5})";
    const auto override = dir / "override.json";
    struct Case {
        const char* label;
        std::function<void()> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"named pipe", [&] { ASSERT_EQ(mkfifo(override.c_str(), 0600), 0); }, "is not a regular file"},
        {"link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", override); },
         "is not a regular file"},
        {"huge file",
         [&] {
             std::ofstream(override) << "{}";
             std::filesystem::resize_file(override, Settings::kMaxFileBytes + 1);
         },
         "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove(override);
        c.make();
        Log::ClearRing();
        Settings settings;
        ASSERT_TRUE(settings.Load(dir / "defaults.json", override).ok());
        EXPECT_TRUE(Log::Contains(c.reason));
        EXPECT_TRUE(Log::Contains(override.string()));
        EXPECT_DOUBLE_EQ(settings.GetNumber("volume"), 0.5);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace jw::test
