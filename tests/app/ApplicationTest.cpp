// Application: which links are opened (http and https only, handed on unchanged as one argument),
// why the rest are refused, the shell-free child process underneath, and the small facts the game
// asks for (quit, identifier, platform, reachability).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/system/Application.hpp"
#include "platform/system/detail/ChildProcess.hpp"
#include "support/EngineFixture.hpp"

namespace jw {
namespace {

// Captures what would be opened instead of starting a browser.
class OpenUrlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::ClearRing();
        Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override { Application::SetUrlOpener(nullptr); }

    std::vector<std::string> opened;
};

TEST_F(OpenUrlTest, HttpAndHttpsLinksAreHandedOnUnchanged) {
    const char* links[] = {
        "http://example.com",
        "https://example.com/privacy?lang=en#cookies",
        "HTTPS://Example.COM/Path",
        "hTtP://example.com:8080/",
        "https://[2001:db8::1]:443/status",
        "https://example.com/a%20b/$(echo);rm%20-rf'x'",
        "https://sub.example.co.uk/~user/page_1.html",
    };
    for (const char* link : links) {
        SCOPED_TRACE(link);
        opened.clear();
        EXPECT_TRUE(Application::OpenUrl(link));
        EXPECT_EQ(opened, std::vector<std::string>{link});
    }
}

TEST_F(OpenUrlTest, EverythingElseIsRefusedWithTheReason) {
    struct Case {
        std::string url;
        const char* why;
    };
    const Case cases[] = {
        {"file:///etc/passwd", "only http and https links are opened, not 'file:'"},
        {"javascript:alert(1)", "only http and https links are opened, not 'javascript:'"},
        {"ftp://example.com/file", "only http and https links are opened, not 'ftp:'"},
        {"data:text/html,hi", "not 'data:'"},
        {"https://example.com/a b", "a space at position 21"},
        {"https://example.com/\nhttps://evil.example", "a control character at position 20"},
        {std::string("https://example.com/\0x", 22), "a control character"},
        {"https://example.com/\t", "a control character"},
        {"http://", "no host"},
        {"https:///path", "no host"},
        {"https://:8080/", "no host"},
        {"https:example.com", "no host"},
        {"https://user:pass@example.com/", "names a user"},
        {"https://example.com:http/", "port is not a number"},
        {"https://example.com/\"quoted\"", "'\"' at position 20"},
        {"https://example.com/`id`", "'`'"},
        {"https://example.com/caf\xc3\xa9", "non-ASCII"},
        {"https://example.com/%zz", "'%'"},
        {"example.com", "no scheme"},
        {"", "empty"},
        {"https://[::1/", "unclosed '['"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Log::ClearRing();
        EXPECT_FALSE(Application::OpenUrl(c.url));
        const auto errors = Log::Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("OpenUrl refused"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
        EXPECT_EQ(errors[0].find('\n'), std::string::npos) << "a control character reached the log";
    }
    EXPECT_TRUE(opened.empty());
}

// The real opening path: argv straight to the program, no shell in between.
TEST(ChildProcess, ArgumentsArriveAsOneStringEachWithNoShellReadingThem) {
    const auto dir = std::filesystem::temp_directory_path() / ("jetwash-app-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string tricky = "a b;touch c $(touch d) `touch e` | f";
    auto status = detail::ChildProcess::Run({"touch", (dir / tricky).string()});
    ASSERT_TRUE(status.ok()) << status.error();
    EXPECT_EQ(status.value(), 0);
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        made.push_back(entry.path().filename());
    EXPECT_EQ(made, std::vector<std::string>{tricky});
    std::filesystem::remove_all(dir);
}

TEST(ChildProcess, ReportsExitStatusAndProgramsThatCannotStart) {
    EXPECT_EQ(detail::ChildProcess::Run({"true"}).value(), 0);
    EXPECT_EQ(detail::ChildProcess::Run({"false"}).value(), 1);
    auto missing = detail::ChildProcess::Run({"jetwash-no-such-program"});
    if (missing.ok()) {
        // NOTE: where posix_spawnp falls back to fork and exec (under valgrind, say), a missing
        // program shows as the shell's "not found" status instead.
        EXPECT_EQ(missing.value(), 127);
    } else {
        EXPECT_NE(missing.error().find("cannot start 'jetwash-no-such-program'"), std::string::npos);
    }
    EXPECT_FALSE(detail::ChildProcess::Start({}).ok());
    EXPECT_TRUE(detail::ChildProcess::Start({"true"}).ok());
}

TEST(ChildProcess, InheritsNeitherOurOutputNorOurOpenFiles) {
    // The automation driver answers on standard output: a child must not write into it.
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(detail::ChildProcess::Run({"echo", "leaked"}).value(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // A file opened without close-on-exec (a lock, a database) stays ours alone.
    const int fd = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(fd, 0);
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    EXPECT_EQ(detail::ChildProcess::Run({"test", "-e", link}).value(), 1);
    ::close(fd);
}

class ApplicationTest : public test::EngineFixture {};

TEST_F(ApplicationTest, QuitAsksTheEngineToStop) {
    EXPECT_FALSE(Engine::Main().QuitRequested());
    Application::Quit();
    EXPECT_TRUE(Engine::Main().QuitRequested());
}

TEST_F(ApplicationTest, IdentifierAndPlatformHaveDefaultsTheAppCanChange) {
    EXPECT_EQ(Application::Identifier(), "com.example.jetwash");
    Application::Identifier("com.example.jetwash.beta");
    EXPECT_EQ(Application::Identifier(), "com.example.jetwash.beta");
    Application::Identifier("");
    EXPECT_EQ(Application::Identifier(), "com.example.jetwash.beta");
    Application::Identifier("com.example.jetwash");

    EXPECT_EQ(Application::Platform(), RuntimePlatform::Headless);
    Application::Platform(RuntimePlatform::LinuxDesktop);
    EXPECT_EQ(Application::Platform(), RuntimePlatform::LinuxDesktop);
    Application::Platform(RuntimePlatform::Headless);
}

TEST_F(ApplicationTest, ReachabilityCanBePinnedForTests) {
    const Reachability real = Application::NetworkReachability();
    EXPECT_NE(real, Reachability::ViaCarrierData) << "a desktop has no carrier network";
    for (const Reachability r :
         {Reachability::NotReachable, Reachability::ViaCarrierData, Reachability::ViaLocalAreaNetwork}) {
        Application::OverrideReachability(r);
        EXPECT_EQ(Application::NetworkReachability(), r);
    }
    Application::OverrideReachability(std::nullopt);
    EXPECT_EQ(Application::NetworkReachability(), real);
}

}  // namespace
}  // namespace jw
