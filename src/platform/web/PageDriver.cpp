// The automation driver's engine commands for the page: the browser test and a curious player's
// console read the game through Module.drive({...}) with the same JSON commands as --drive.
#include <emscripten.h>

#include <memory>
#include <string>

#include "platform/driver/Driver.hpp"

namespace {

std::unique_ptr<jw::Driver> MakeDriver() {
    auto driver = std::make_unique<jw::Driver>();
    jw::AddEngineCommands(*driver);
    jw::AddInputCommands(*driver);
    return driver;
}

}  // namespace

// One command line in, its answer out; the answer stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* jetwash_drive(const char* line) {
    static const std::unique_ptr<jw::Driver> driver = MakeDriver();
    static std::string answer;
    answer = driver->Handle(line == nullptr ? "" : line);
    return answer.c_str();
}
