// The menus' driver commands: what the game would have opened, and the network switch.
#include <gmock/gmock.h>

#include "MenusFixture.hpp"
#include "menus/MenuCommands.hpp"
#include "platform/base/Settings.hpp"
#include "platform/driver/Driver.hpp"
#include "platform/system/Application.hpp"

namespace jw::test {
namespace {

using ::testing::HasSubstr;

class MenuCommandsTest : public MenusFixture {
  protected:
    void SetUp() override {
        MenusFixture::SetUp();
        AddMenuCommands(driver);
        // Must follow the base set-up, which installs an opener that captures links. With that one
        // gone and recording on, OpenUrl itself keeps the list these tests read.
        Application::SetUrlOpener(nullptr);
        Application::RecordLinksOnly(true);
    }
    void TearDown() override {
        // The recording switch is static, so it would stay on for the tests that follow in this
        // process.
        Application::RecordLinksOnly(false);
        MenusFixture::TearDown();
    }
    Driver driver;
};

TEST_F(MenuCommandsTest, LinksListsWhatWasHandedOnAndNotWhatWasRefused) {
    // The list is static and can hold links from earlier tests, so the check counts from here.
    const size_t before = Application::OpenedUrls().size();
    EXPECT_TRUE(Application::OpenUrl("https://example.com/privacy"));
    EXPECT_FALSE(Application::OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(Application::OpenUrl("https://example.com/a b"));
    ASSERT_EQ(Application::OpenedUrls().size(), before + 1);
    EXPECT_EQ(Application::OpenedUrls().back(), "https://example.com/privacy");
    // The closing bracket in the expected text pins the link as the last one listed, so neither
    // refused address may follow it.
    EXPECT_THAT(driver.Handle(R"({"cmd":"links"})"), HasSubstr(R"("https://example.com/privacy"])"));
}

TEST_F(MenuCommandsTest, NetworkPinsTheReachability) {
    struct Case {
        const char* command;
        const char* answer;
    };
    // The order matters, since the cases share one state: the second sends no "online" and must
    // still answer "none" from the first one's pin. A string in place of true, false or null is an
    // error.
    const Case cases[] = {
        {R"({"cmd":"network","online":false})", R"("reachability":"none")"},
        {R"({"cmd":"network"})", R"("reachability":"none")"},
        {R"({"cmd":"network","online":true})", R"("reachability":"local")"},
        {R"({"cmd":"network","online":"yes"})", R"("online\" must be true, false or null)"},
    };
    for (const Case& c : cases) EXPECT_THAT(driver.Handle(c.command), HasSubstr(c.answer)) << c.command;
}

TEST_F(MenuCommandsTest, TheOfflineSettingReportsNoNetwork) {
    // The fixture pins the network online, and that pin has to go first for the setting to decide
    // the answer.
    Application::OverrideReachability(std::nullopt);
    Settings::Main().Set("network.offline", Value(true));
    Application::ApplySettings();
    EXPECT_EQ(Application::NetworkReachability(), Reachability::NotReachable);
    EXPECT_THAT(driver.Handle(R"({"cmd":"network"})"), HasSubstr(R"("reachability":"none")"));
    // The settings object is shared by the whole process, so the changed value is put back.
    Settings::Main().Set("network.offline", Value(false));
}

}  // namespace
}  // namespace jw::test
