/*
 * Connects the driver to the window: RunWithWindow keeps a DesktopApp open while the body runs,
 * and the screenshot command finds that app through DesktopApp::Current(). The app's own Run loop
 * isn't used here, so the body decides when frames happen.
 */
#include "platform/desktop/DesktopCommands.hpp"

#include <cstdio>

#include "platform/base/AssetPaths.hpp"
#include "platform/desktop/DesktopApp.hpp"
#include "platform/driver/Driver.hpp"

namespace jw {

void AddDesktopCommands(Driver& d) {
    d.Add(
        "screenshot",
        R"({"cmd":"screenshot","file":"x.png"}: a PNG of the current frame (needs the window: run --drive without --headless))",
        [](const Value& cmd) -> Result<Value> {
            auto file = Driver::String(cmd, "file");
            if (!file || file.value().empty()) return Error{"\"file\" must name the PNG to write"};
            // Checked on each call, since the command can be registered when no window is open.
            if (DesktopApp::Current() == nullptr)
                return Error{"there is no window: start the driver with --drive alone, not --headless"};
            auto app = DesktopApp::Current();
            if (Status s = app->Screenshot(file.value()); !s) return Error{s.error()};
            return Value::Map{{"file", Value(file.value())}};
        });
}

int RunWithWindow(const WindowOptions& options, const std::function<int()>& body) {
    auto app = DesktopApp::Open(options);
    if (!app) {
        std::fprintf(stderr, "jetwash: %s; run with --headless to drive without a window\n",
                     app.error().c_str());
        return 1;
    }
    const int code = body();
    // Destroys the app before returning, which removes it from the engine's systems and clears
    // Current().
    app.value().reset();
    return code;
}

}  // namespace jw
