// The real binary: its command line, the automation driver's protocol, and one game per data directory.
#include <gmock/gmock.h>

#include "support/DriverProcess.hpp"

namespace jw::test {
namespace {

using ::testing::HasSubstr;
using json = nlohmann::json;

// The exit codes checked across the command-line tests form a contract: 0 for success, 2 for
// arguments that are refused, and 1 for well-formed arguments whose scene or data directory cannot
// be used.
TEST(CommandLine, HelpVersionAndBadFlags) {
    auto help = DriverProcess::Run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_THAT(help.out, HasSubstr("--data-dir DIR"));
    auto version = DriverProcess::Run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_THAT(version.out, HasSubstr("jetwash "));
    // Each row pairs the arguments with text expected on the error stream. "0x0" has the right
    // shape and "-1" is a number, yet both must get the same message as malformed text, so these
    // rows pin the value range as well as the syntax.
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--size", "12"}, "--size expects WIDTHxHEIGHT"},
        {{"--size", "0x0"}, "--size expects WIDTHxHEIGHT"},
        {{"--seconds", "soon"}, "--seconds expects a number"},
        {{"--seconds", "-1"}, "--seconds expects a number"},
        {{"--scene"}, "--scene needs a value"},
    };
    for (const auto& [args, message] : bad) {
        // Reading args[0] needs each row to hold at least one argument.
        SCOPED_TRACE(args[0]);
        auto r = DriverProcess::Run(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_THAT(r.err, HasSubstr(message));
    }
}

// The three runs can share one directory because each process has ended, with its exit code known,
// before the next one starts.
TEST(CommandLine, HeadlessRunsForSecondsAndAnUnknownSceneFails) {
    const auto dir = FreshTempDir("cli");
    auto ok =
        DriverProcess::Run({"--headless", "--scene", "demo", "--seconds", "2", "--data-dir", dir.string()},
                           {}, DriverProcess::Binary::WithDemo);
    EXPECT_EQ(ok.code, 0) << ok.err;
    // Checked before the later runs reuse the directory, so these two files can only come from the
    // successful run.
    EXPECT_TRUE(std::filesystem::exists(dir / "progress.sqlite3"));
    EXPECT_TRUE(std::filesystem::exists(dir / "jetwash.log"));
    auto bad = DriverProcess::Run(
        {"--headless", "--scene", "nowhere", "--seconds", "1", "--data-dir", dir.string()});
    // The options themselves are valid here, so the failure is 1 and not the 2 of a bad command
    // line.
    EXPECT_EQ(bad.code, 1);
    EXPECT_THAT(bad.err, HasSubstr("no scene is named 'nowhere'"));
    // The shipped game has no demonstration components: their scene is refused by type.
    auto shipped =
        DriverProcess::Run({"--headless", "--scene", "demo", "--seconds", "1", "--data-dir", dir.string()});
    EXPECT_EQ(shipped.code, 1);
    EXPECT_THAT(shipped.err, HasSubstr("'Spinner'"));
    // The checks above are EXPECTs, which do not return early, so the directory is removed even
    // when one of them fails.
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, ASecondGameOnTheSameDataDirectoryExits) {
    DriverProcess first;
    // Waiting for an answer proves that the first game is up before the second starts; without
    // this round trip the two would race for the directory.
    ASSERT_EQ(first.Send({{"cmd", "scene"}})["ok"], true);
    auto second =
        DriverProcess::Run({"--headless", "--seconds", "1", "--data-dir", first.DataDir().string()});
    EXPECT_EQ(second.code, 1);
    EXPECT_THAT(second.err, HasSubstr("already in use"));
}

// One process serves the whole test and its state carries over: the counter, the lamp's interval
// and the time scale set in one step are relied on further down, so the order of the commands
// matters.
TEST(Driver, AnswersEveryCommandWithOneLine) {
    DriverProcess d({}, DriverProcess::Binary::WithDemo);
    auto load = d.Send({{"cmd", "load"}, {"scene", "demo"}});
    ASSERT_EQ(load["ok"], true) << load.dump();
    EXPECT_EQ(load["name"], "demo");
    EXPECT_EQ(load["index"], -1);

    auto step = d.Send({{"cmd", "step"}, {"seconds", 1.0}});
    // One second makes 60 frames, a fixed step of 1/60 s. The time is compared with a tolerance
    // because it is a floating-point value.
    EXPECT_EQ(step["frame"], 60);
    EXPECT_NEAR(step["time"].get<double>(), 1.0, 1e-4);

    auto find = d.Send({{"cmd", "find"}, {"type", "Blinker"}});
    // JSON arrays compare element by element, so the order of the paths is pinned too.
    EXPECT_EQ(find["objects"], json::array({"Yard/Lamp Post A/Lamp", "Yard/Lamp Post B/Lamp"}));

    // Two objects carry a Blinker, so the path picks the object and the type picks the component
    // on it.
    const json lampA = {{"path", "Yard/Lamp Post A/Lamp"}, {"type", "Blinker"}};
    EXPECT_EQ(d.Send({{"cmd", "get"}, {"target", lampA}, {"field", "blinks"}})["value"], 2);
    EXPECT_EQ(d.Send({{"cmd", "get"}, {"target", lampA}, {"field", "target"}})["value"],
              "Yard/Lamp Post A/Lamp/Glow");
    EXPECT_EQ(d.Send({{"cmd", "set"}, {"target", lampA}, {"field", "interval"}, {"value", 0.25}})["ok"],
              true);
    // This target has no path: it names a component type and one of its fields, and resolves to
    // the object that the field refers to. Of the two Blinkers, the one on Lamp Post A answers.
    auto obj = d.Send({{"cmd", "object"}, {"target", {{"type", "Blinker"}, {"field", "target"}}}});
    EXPECT_EQ(obj["path"], "Yard/Lamp Post A/Lamp/Glow");

    EXPECT_EQ(
        d.Send({{"cmd", "call"}, {"target", {{"type", "Counter"}}}, {"op", "Add"}, {"args", {5}}})["value"],
        nullptr);
    // Reading back exactly 5 also shows that the counter stood at 0 before the call.
    EXPECT_EQ(d.Send({{"cmd", "call"}, {"target", {{"type", "Counter"}}}, {"op", "Count"}})["value"], 5);

    EXPECT_EQ(d.Send({{"cmd", "prefs"}, {"op", "set"}, {"key", "coins"}, {"value", 1000}})["ok"], true);
    EXPECT_EQ(d.Send({{"cmd", "prefs"}, {"op", "get"}, {"key", "coins"}})["value"], 1000);
    EXPECT_EQ(d.Send({{"cmd", "prefs"}, {"op", "has"}, {"key", "gems"}})["value"], false);

    // What a player sees and does: a tap through the event system, then a press with the mouse.
    const json button = {{"path", "Hud/Wash Button"}};
    EXPECT_EQ(d.Send({{"cmd", "tap"}, {"target", button}})["hit"], "Hud/Wash Button");
    auto rect = d.Send({{"cmd", "widget"}, {"target", button}})["rect"];
    // An ASSERT, because the lines below index all four elements.
    ASSERT_EQ(rect.size(), 4u);
    // The rect is x, y, width, height, so the centre is the corner plus half the size: a rect of
    // 100, 50, 40, 20 would give 120, 60.
    const double x = rect[0].get<double>() + rect[2].get<double>() / 2,
                 y = rect[1].get<double>() + rect[3].get<double>() / 2;
    EXPECT_EQ(d.Send({{"cmd", "pointer"}, {"x", x}, {"y", y}, {"state", "down"}})["ok"], true);
    // A frame is stepped after the press and another after the release, so that the game sees them
    // in different frames.
    d.Send({{"cmd", "step"}, {"frames", 1}});
    EXPECT_EQ(d.Send({{"cmd", "pointer"}, {"x", x}, {"y", y}, {"state", "up"}})["ok"], true);
    d.Send({{"cmd", "step"}, {"frames", 1}});
    auto label = d.Send({{"cmd", "widget"}, {"target", {{"path", "Hud/Presses"}}}});
    EXPECT_EQ(label["text"], "Presses: 7") << "five added by the call, one tap, one mouse press";
    EXPECT_EQ(label["visible"], true);
    EXPECT_EQ(label["fontSize"], 40);
    EXPECT_EQ(d.Send({{"cmd", "touch"}, {"id", 1}, {"phase", "began"}, {"x", 10}, {"y", 10}})["ok"], true);
    EXPECT_EQ(d.Send({{"cmd", "key"}, {"key", "E"}, {"down", true}})["ok"], true);
    EXPECT_EQ(d.Send({{"cmd", "axis"}, {"name", "Horizontal"}, {"value", 1.0}})["ok"], true);
    EXPECT_EQ(d.Send({{"cmd", "axis"}, {"name", "Horizontal"}, {"value", nullptr}})["ok"], true);
    EXPECT_EQ(d.Send({{"cmd", "axis"}, {"name", "Sideways"}, {"value", 1.0}})["ok"], false);

    auto time = d.Send({{"cmd", "time"}, {"timeScale", 0}});
    EXPECT_EQ(time["timeScale"], 0);
    // At 60 frames a second this would be half a second, twice the 0.25 interval set on the lamp
    // above, so an unchanged blink count is a meaningful result.
    d.Send({{"cmd", "step"}, {"frames", 30}});
    EXPECT_EQ(d.Send({{"cmd", "get"}, {"target", lampA}, {"field", "blinks"}})["value"], 2)
        << "time scale 0 holds waits";
    EXPECT_EQ(d.Send({{"cmd", "pause"}, {"paused", true}})["paused"], true);
    EXPECT_EQ(d.Send({{"cmd", "scene"}})["name"], "demo");
    auto log = d.Send({{"cmd", "log"}, {"since", 0}});
    EXPECT_TRUE(log["lines"].is_array());
    EXPECT_GT(log["next"].get<int>(), 0);
    auto help = d.Send({{"cmd", "help"}});
    // A lower bound, so adding commands does not break the test.
    EXPECT_GE(help["commands"].size(), 15u);
    EXPECT_EQ(d.Send({{"cmd", "quit"}})["ok"], true);
    EXPECT_EQ(d.Finish(), 0);
}

TEST(Driver, JunkGetsAnErrorLineAndTheDriverGoesOn) {
    DriverProcess d({}, DriverProcess::Binary::WithDemo);
    // The rows go from text that is not JSON, through JSON of the wrong shape, to known commands
    // with bad arguments. They are sent raw with SendLine, since a line such as "garbage" cannot
    // be built as a json value.
    const std::vector<std::pair<std::string, std::string>> junk = {
        {"garbage", "malformed JSON"},
        {"[1,2]", "a command is a JSON object"},
        {R"({"nocmd":1})", "no \"cmd\""},
        {R"({"cmd":"nope"})", "unknown command 'nope'"},
        {R"({"cmd":"load","scene":"nowhere"})", "no scene is named 'nowhere'"},
        {R"({"cmd":"load","scene":99})", "no scene has build index 99"},
        {R"({"cmd":"get","target":{"path":"Nope"},"field":"x"})", "no object at 'Nope'"},
        {R"({"cmd":"step","frames":-3})", "\"frames\" must be a whole number"},
        {R"({"cmd":"static","name":"Nope.value"})", "unknown static value"},
        {R"({"cmd":"prefs","op":"set","key":"k","type":"int","value":1.5})", "whole 32-bit number"},
        {R"({"cmd":"screenshot","file":"x.png"})", "there is no window"},
    };
    for (const auto& [line, message] : junk) {
        SCOPED_TRACE(line);
        // With exceptions turned off, parse returns a discarded value for bad text, which the
        // ASSERT then reports under the row's trace.
        auto answer = json::parse(d.SendLine(line), nullptr, false);
        ASSERT_FALSE(answer.is_discarded());
        EXPECT_EQ(answer["ok"], false);
        EXPECT_THAT(answer["error"].get<std::string>(), HasSubstr(message));
    }
    // A valid command must still succeed in the same process after all the junk.
    EXPECT_EQ(d.Send({{"cmd", "load"}, {"scene", "demo"}})["ok"], true);
}

// Without --headless the driver opens the window, so it can take screenshots of what it drives.
TEST(Driver, TakesScreenshotsWhenAWindowExists) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: ./check runs this under xvfb-run";
    const auto dir = FreshTempDir("shot");
    const std::string png = (dir / "demo.png").string();
    // The whole script is handed over at once, one command per line. The path is pasted into the
    // JSON unescaped, so it must not contain quotes or backslashes. There is no quit command, so
    // the exit code 0 below also covers reaching the end of the input.
    const std::string input = R"({"cmd":"load","scene":"demo"})"
                              "\n"
                              R"({"cmd":"step","frames":10})"
                              "\n" +
                              std::string(R"({"cmd":"screenshot","file":")") + png + "\"}\n";
    auto r = DriverProcess::Run({"--drive", "--size", "640x360", "--data-dir", (dir / "data").string()},
                                input, DriverProcess::Binary::WithDemo);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr(R"("file":")" + png));
    // This overload of file_size throws if the file does not exist, so an absent screenshot fails
    // the test as well as a tiny one.
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace jw::test
