// The driver against hostile command lines: each case is an input that once crashed, hung or misread,
// fed to the real driver and its engine commands in-process.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/GameCommands.hpp"
#include "platform/driver/Driver.hpp"
#include "support/EngineFixture.hpp"

namespace jw::test {
namespace {

using ::testing::HasSubstr;
using json = nlohmann::json;

// Feeds command lines to an in-process driver and checks the JSON it answers. SetUp registers the
// engine, input and game commands, loads a small scene whose objects serve as targets, and steps
// once before a test sends anything. Send passes a single line to Handle, while the tests of line
// reading and stopping give Run whole streams. The stop request is static state of Driver, shared
// beyond one fixture, so the test that raises it also clears it.
class DriverHostileInput : public EngineFixture {
  public:
    void SetUp() override {
        EngineFixture::SetUp();
        AddEngineCommands(driver);
        AddInputCommands(driver);
        AddGameCommands(driver);
        // The guns array has two entries, so 1 is the last valid index and 2 the first one
        // outside.
        LoadText(R"({"objects": [
            {"name": "Game", "components": [{"type": "GameManager"}]},
            {"name": "Controls", "components": [{"type": "MobileInput"}]},
            {"name": "Holder", "components": [{"type": "WeaponHolder", "guns": ["Gun 0", "Gun 1"]}],
             "children": [{"name": "Gun 0"}, {"name": "Gun 1"}]}]})");
        Step();
    }
    // An answer that is not valid JSON makes parse throw, which fails the test.
    json Send(const std::string& line) { return json::parse(driver.Handle(line)); }

    Driver driver;
};

TEST_F(DriverHostileInput, FieldIndexTargetsPickTheElementOrSayWhyNot) {
    struct Case {
        std::string index;
        std::string expected;  // the path, or a fragment of the error
    };
    // Each index is raw JSON text spliced into the command, so 1e300 arrives as a number and the
    // quoted 0 as a string. 1e300 fits no integer type, so its range has to be checked before any
    // conversion.
    const std::vector<Case> cases = {
        {"0", "Holder/Gun 0"},
        {"1", "Holder/Gun 1"},
        {"2", "index 2 is outside 'guns' (2 entries)"},
        {"-1", "is outside 'guns'"},
        {"0.5", "is outside 'guns'"},
        {"1e300", "is outside 'guns'"},
        {"-1e300", "is outside 'guns'"},
        {"\"0\"", "not an array that \"index\" can pick from"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const json a = Send(
            R"({"cmd":"object","target":{"type":"WeaponHolder","inactive":true,"field":"guns","index":)" +
            c.index + "}}");
        // A bad index that was wrongly accepted still fails here, because its path would not equal
        // the expected error text.
        if (a["ok"] == true)
            EXPECT_EQ(a["path"], c.expected);
        else
            EXPECT_THAT(a["error"].get<std::string>(), HasSubstr(c.expected));
    }
}

TEST_F(DriverHostileInput, DeepNestingIsRefusedBeforeParsing) {
    // The brackets balance, so the line is valid JSON and its depth is the only ground for
    // refusing it.
    for (const int depth : {5000, 20000, 200000}) {
        SCOPED_TRACE(depth);
        const json a =
            Send(R"({"cmd":"scene","x":)" + std::string(depth, '[') + std::string(depth, ']') + "}");
        EXPECT_EQ(a["ok"], false);
        EXPECT_THAT(a["error"].get<std::string>(), HasSubstr("deeper than 128 levels"));
    }
    // Brackets inside strings are text, not nesting; an ordinary command still works.
    const json ok = Send(R"({"cmd":"scene","note":")" + std::string(500, '[') + R"(\"]"})");
    // The note holds 500 brackets, far over the limit of 128, and an escaped quote. A scan that
    // took that quote for the end of the string would misread what follows.
    EXPECT_EQ(ok["ok"], true) << ok.dump();
}

TEST_F(DriverHostileInput, NumbersOutOfTheirRangeAreRefusedByName) {
    struct Case {
        std::string line;
        std::string error;
    };
    // 4294967296 is 2 to the power 32: cut to 32 bits it would become 0 and name a different
    // scene. The error must therefore repeat the number as it was sent.
    const std::vector<Case> cases = {
        {R"({"cmd":"log","since":1e300})", "\"since\" must be a non-negative number"},
        {R"({"cmd":"log","since":-1})", "\"since\" must be a non-negative number"},
        {R"({"cmd":"load","scene":4294967296})", "no scene has build index 4294967296"},
        {R"({"cmd":"load","scene":-4294967296})", "no scene has build index -4294967296"},
        {R"({"cmd":"step","frames":1e300})", "at most 10 000 000 frames"},
        {R"({"cmd":"step","seconds":1e300})", "at most 10 000 000 frames"},
        {R"({"cmd":"aim","at":[1e300,0,0]})", "at most 1 000 000 from the origin"},
        {R"({"cmd":"aim","at":[0,-1e7,0]})", "at most 1 000 000 from the origin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const json a = Send(c.line);
        EXPECT_EQ(a["ok"], false);
        EXPECT_THAT(a["error"].get<std::string>(), HasSubstr(c.error));
    }
}

TEST_F(DriverHostileInput, AnOverlongLineIsSkippedWithoutBeingHeldWhole) {
    std::string input = R"({"cmd":"scene"})"
                        "\n";
    // This line is 11 characters over the limit. The good commands on either side show that
    // reading picks up again at the next newline.
    input += std::string(Driver::kMaxLine + 10, ' ') + "x\n";
    input += R"({"cmd":"scene"})"
             "\n";
    std::istringstream in(input);
    std::ostringstream out;
    EXPECT_EQ(driver.Run(in, out), 0);
    std::istringstream answers(out.str());
    std::vector<json> lines;
    for (std::string l; std::getline(answers, l);) lines.push_back(json::parse(l));
    // An assertion that stops the test, since the checks below index three answers.
    ASSERT_EQ(lines.size(), 3u) << out.str();
    EXPECT_EQ(lines[0]["ok"], true);
    EXPECT_EQ(lines[1]["ok"], false);
    EXPECT_THAT(lines[1]["error"].get<std::string>(), HasSubstr("longer than 1 MiB"));
    EXPECT_EQ(lines[2]["ok"], true);
}

TEST_F(DriverHostileInput, AStopRequestEndsARunAndALongStep) {
    Driver::RequestStop();
    std::istringstream in(R"({"cmd":"scene"})"
                          "\n");
    std::ostringstream out;
    EXPECT_EQ(driver.Run(in, out), 0);
    // The request came before Run, so even the first waiting command goes unanswered.
    EXPECT_EQ(out.str(), "");
    // The stop is still pending, so the step succeeds but ends after a few frames instead of a
    // million.
    const json a = Send(R"({"cmd":"step","frames":1000000})");
    // Cleared before the answer is examined, because reading a missing frame would throw and leave
    // the stop set for later tests in this process.
    Driver::ClearStop();
    EXPECT_EQ(a["ok"], true);
    EXPECT_LT(a["frame"].get<int64_t>(), 10);
}

}  // namespace
}  // namespace jw::test
