// Settings: shipped defaults, a player's override, and overrides that are refused without losing the
// defaults.
#include <gmock/gmock.h>

#include <fstream>

#include "platform/base/Settings.hpp"
#include "platform/log/Log.hpp"
#include "support/DriverProcess.hpp"

namespace jw::test {
namespace {

using ::testing::HasSubstr;

// Each test gets its own directory with a good defaults file, then rewrites one of the two files
// and calls Load, which reads both into the fixture's single Settings object. A bad override still
// lets Load succeed and leaves its reason only in the log, while bad defaults make Load itself
// fail. The log ring is shared by the whole process, so it is cleared before a load whose messages
// are checked.
class SettingsFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = FreshTempDir("settings");
        Write("defaults.json",
              R"({"links.store": "https://example.com/a", "ads.useTestUnits": true, "volume": 0.5})");
        Log::ClearRing();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    Status Load() { return settings_.Load(dir_ / "defaults.json", dir_ / "override.json"); }

    std::filesystem::path dir_;
    Settings settings_;
};

TEST_F(SettingsFiles, DefaultsThenAValidOverride) {
    // SetUp writes no override.json, so this first load also shows that a missing override is not
    // an error.
    ASSERT_TRUE(Load().ok());
    EXPECT_EQ(settings_.GetString("links.store"), "https://example.com/a");
    EXPECT_TRUE(settings_.GetBool("ads.useTestUnits"));
    Write("override.json", R"({"links.store": "https://example.com/b", "volume": 1})");
    ASSERT_TRUE(Load().ok());
    EXPECT_EQ(settings_.GetString("links.store"), "https://example.com/b");
    EXPECT_DOUBLE_EQ(settings_.GetNumber("volume"), 1.0);
    // The override does not mention this key, so its default must survive: the two files are
    // merged key by key.
    EXPECT_TRUE(settings_.GetBool("ads.useTestUnits"));
}

TEST_F(SettingsFiles, ABadOverrideIsReportedAndTheDefaultsStay) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"{", "expected a JSON object"},
        {R"({"links.stor": "x"})", "/links.stor: there is no such setting"},
        {R"({"ads.useTestUnits": "no"})", "/ads.useTestUnits: expected a boolean"},
        {R"({"volume": [1]})", "/volume: a setting is a string"},
    };
    for (const auto& [text, reason] : rows) {
        SCOPED_TRACE(text);
        Write("override.json", text);
        // Without this, the "override.json" logged for an earlier row would satisfy the check for
        // a later one.
        Log::ClearRing();
        ASSERT_TRUE(Load().ok());
        EXPECT_TRUE(Log::Contains(reason)) << "the log names the file, key and reason";
        EXPECT_TRUE(Log::Contains("override.json"));
        EXPECT_EQ(settings_.GetString("links.store"), "https://example.com/a");
        EXPECT_TRUE(settings_.GetBool("ads.useTestUnits"));
    }
}

TEST_F(SettingsFiles, BrokenDefaultsAreAnError) {
    // An empty array is well-formed JSON, so the refusal here is about its shape, not its syntax.
    Write("defaults.json", "[]");
    Status s = Load();
    ASSERT_FALSE(s.ok());
    EXPECT_THAT(s.error(), HasSubstr("defaults.json"));
}

}  // namespace
}  // namespace jw::test
