// A process that ends with a scene still loaded (the engine's destructor tears it down among the
// other statics): the scene's objects release their handles while the handle table still exists.
// The sanitizer build reports the use after free this once was; every build checks the exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "support/EngineFixture.hpp"

namespace jw {
namespace {

TEST(ExitWithASceneLoaded, EndsCleanly) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        test::RegisterAllTypesOnce();
        Log::SetStandardError(false);
        auto scene = SceneFile::Parse(R"({"objects": [
            {"name": "Target"},
            {"name": "Blink", "components": [{"type": "Blinker", "target": "../Target", "interval": 0.5}]},
            {"name": "Spin", "components": [{"type": "Spinner"}], "children": [{"name": "Child"}]}]})",
                                      "exit.json", "Exit", -1);
        if (!scene) std::_Exit(3);
        Engine::Main().Install(std::move(scene).value());
        Engine::Main().Frame(1.0 / 60.0);
        std::exit(0);  // static destructors run, the engine's among them, with the scene loaded
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace jw
