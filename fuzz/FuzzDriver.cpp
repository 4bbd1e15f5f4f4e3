// The driver's command lines, each line of the input one command, against the engine's and the input
// commands with a small scene loaded. Steps are capped at a few frames so that an input costs
// milliseconds; everything else is the real command table.
#include "FuzzSupport.hpp"
#include "platform/driver/Driver.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/SceneFile.hpp"

namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Button", "components": [{"type": "RectWidget"}, {"type": "Image"}, {"type": "Button"}]}]},
  {"name": "Speaker", "position": [1, 2, 3], "components": [{"type": "AudioSource"}]},
  {"name": "Crate", "components": [{"type": "BoxCollider"}]}]})";

jw::Driver& TheDriver() {
    static jw::Driver driver = [] {
        jw::Driver d;
        jw::AddEngineCommands(d);
        jw::AddInputCommands(d);
        return d;
    }();
    static const bool capped = [] {
        for (const auto& c : driver.Commands()) {
            if (c.name != "step") continue;
            auto step = c.handler;
            driver.Add(c.name, c.usage, [step](const jw::Value& cmd) -> jw::Result<jw::Value> {
                for (const char* field : {"frames", "seconds"})
                    if (const jw::Value* v = cmd.Find(field); v && v->IsNumber() && v->AsNumber() > 5)
                        return jw::Error{"capped in the fuzzer"};
                return step(cmd);
            });
            break;
        }
        return true;
    }();
    (void)capped;
    return driver;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    jw::fuzz::InitEngineOnce();
    jw::Driver& driver = TheDriver();
    auto scene = jw::SceneFile::Parse(kScene, "fuzz.json", "Fuzz", -1);
    if (!scene) std::abort();
    jw::Engine::Main().Install(std::move(scene).value());
    for (std::string_view line :
         jw::fuzz::Split(std::string_view(reinterpret_cast<const char*>(data), size), "\n"))
        if (driver.Handle(line).empty()) std::abort();  // every line gets an answer
    jw::Engine::Main().Reset();
    return 0;
}
