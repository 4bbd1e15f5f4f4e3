#include "app/App.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "app/CommandLine.hpp"
#include "app/DataDirs.hpp"
#include "app/GameCommands.hpp"
#include "app/GameTypes.hpp"
#include "app/validate/LevelValidator.hpp"
#include "menus/MenuCommands.hpp"
#include "platform/base/AssetPaths.hpp"
#include "platform/base/Settings.hpp"
#include "platform/desktop/DesktopApp.hpp"
#include "platform/desktop/DesktopCommands.hpp"
#include "platform/desktop/DesktopNotifier.hpp"
#include "platform/driver/Driver.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/log/Log.hpp"
#include "platform/prefs/DataDirectoryLock.hpp"
#include "platform/prefs/SaveProblemNotice.hpp"
#include "platform/prefs/SqlitePreferencesStore.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/services/ServiceStandIns.hpp"
#include "platform/services/TestNotificationService.hpp"
#include "platform/system/Application.hpp"
#include "platform/time/Clock.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Screen.hpp"
#include "services/ServiceDriverCommands.hpp"

namespace jw {

namespace {

std::atomic<bool> g_stop{false};

// Ends headless runs and driver runs at their next check: the driver polls its input in slices and
// long steps look at the flag between frames.
void OnSignal(int) {
    g_stop = true;
    Driver::RequestStop();
}

// Picks the first scene: the one asked for, else build index 0.
Status LoadFirstScene(const CommandLine& cl) {
    Engine& engine = Engine::Main();
    if (cl.scene) {
        const std::string& s = *cl.scene;
        const bool numeric = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
        if (!numeric) return engine.LoadNow(s);
        int index = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), index);
        if (ec != std::errc() || end != s.data() + s.size())
            return Error{fmt::format("no scene has build index {}", s)};
        return engine.LoadNow(index);
    }
    // The start scene, build index 0: when its file is missing the load says which file it looked for.
    return engine.LoadNow(0);
}

int RunHeadless(const CommandLine& cl) {
    Engine& engine = Engine::Main();
    const double dt = 1.0 / 60.0;
    if (cl.seconds) {
        const auto frames = static_cast<int64_t>(std::llround(*cl.seconds / dt));
        for (int64_t i = 0; i < frames && !engine.QuitRequested() && !g_stop; ++i) engine.Frame(dt);
        return 0;
    }
    std::cerr << "Running headless: there is no window yet. Press Ctrl+C to stop.\n";
    auto next = std::chrono::steady_clock::now();
    while (!engine.QuitRequested() && !g_stop) {
        engine.Frame(dt);
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    return 0;
}

int RunDriver() {
    Driver driver;
    AddEngineCommands(driver);
    AddInputCommands(driver);
    AddGameCommands(driver);
    AddMenuCommands(driver);
    AddDesktopCommands(driver);
    AddServiceCommands(driver);
    return driver.Run(STDIN_FILENO, std::cout);
}

// Everything that must hold before the first frame: one game per data directory, the log file, the
// saved values and the build list.
struct Session {
    std::optional<DataDirectoryLock> lock;
    std::unique_ptr<SqlitePreferencesStore> store;
};

Result<Session> StartSession(const CommandLine& cl) {
    const DataDirs dirs = DataDirs::FromEnvironment(cl.dataDir);
    Session session;
    std::error_code ec;
    std::filesystem::create_directories(dirs.data, ec);
    auto lock = DataDirectoryLock::Acquire(dirs.data);
    if (!lock) return Error{lock.error()};
    session.lock.emplace(std::move(lock.value()));
    if (!Log::OpenFile(dirs.state))
        Log::Warning(fmt::format("cannot write the log file in {}", dirs.state.string()));
    auto store = SqlitePreferencesStore::Open(dirs.data);
    if (!store) return Error{store.error()};
    session.store = std::move(store.value());
    PreferencesStore::SetCurrent(session.store.get());
    // QA and the tests can play scenes beyond the shipped list (the level-play test scene) this way.
    const std::filesystem::path builds =
        cl.buildList ? std::filesystem::path(*cl.buildList) : AssetPaths::ScenesDir() / "build_list.json";
    if (Status s = Engine::Main().Builds().Read(builds); !s) return Error{s.error()};
    if (Status s =
            Settings::Main().Load(AssetPaths::DataRoot() / "settings.json", dirs.config / "settings.json");
        !s)
        return Error{s.error()};
    Application::Identifier(Settings::Main().GetString("application.identifier"));
    Application::ApplySettings();
    return session;
}

}  // namespace

int RunApp(int argc, char** argv) {
    auto parsed = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed) {
        std::cerr << "jetwash: " << parsed.error() << "\n";
        return 2;
    }
    const CommandLine& cl = parsed.value();
    if (cl.help) {
        std::cout << CommandLine::Usage();
        return 0;
    }
    if (cl.version) {
        std::cout << "jetwash " << JETWASH_VERSION << "\n";
        return 0;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    RegisterAllTypes();
    auto session = StartSession(cl);
    if (!session) {
        std::cerr << "jetwash: " << session.error() << "\n";
        return 1;
    }
    if (cl.notifications) {
        const auto file = DataDirs::FromEnvironment(cl.dataDir).data / "notifications.json";
        std::cout << TestNotificationService(file).Listing();
        PreferencesStore::SetCurrent(nullptr);
        Log::CloseFile();
        return 0;
    }
    // Input is latched first in every frame, then the UI routes the pointers.
    InputSystem input;
    EventSystem events;
    SaveProblemNotice saveNotice;
    Engine::Main().AddSystem(&input);
    Engine::Main().AddSystem(&events);
    Engine::Main().AddSystem(&saveNotice);
    Screen::Set(cl.width, cl.height);
    // A run with no window starts no browser: links are only recorded (the driver's "links").
    if (cl.headless) Application::RecordLinksOnly(true);
    // The outside services' desktop stand-ins, installed before the first scene's components ask.
    ServiceStandIns services(DataDirs::FromEnvironment(cl.dataDir).data);
    DesktopNotifier notifier;
    services.Notifications().SetSender([&notifier](const std::string& title, const std::string& text) {
        return notifier.Show(title, text);
    });
    int code = 0;
    if (Status s = LoadFirstScene(cl); !s) {
        std::cerr << "jetwash: " << s.error() << "\n";
        code = 1;
    } else if (cl.validateLevels) {
        code = RunLevelValidation(std::cout);
    } else if (cl.drive && cl.headless) {
        code = RunDriver();
    } else if (cl.drive) {
        code = RunWithWindow(WindowOptions{cl.width, cl.height, cl.fullscreen, std::nullopt, 0}, RunDriver);
    } else if (cl.headless && !cl.screenshot) {
        code = RunHeadless(cl);
    } else {
        // The window (a screenshot needs one to draw into).
        WindowOptions window;
        window.width = cl.width;
        window.height = cl.height;
        window.fullscreen = cl.fullscreen;
        if (cl.screenshot) window.screenshot = *cl.screenshot;
        window.screenshotAfter = cl.screenshotAfter;
        code = RunWindowed(window);
    }
    Engine::Main().Reset();
    Engine::Main().RemoveSystem(&saveNotice);
    Engine::Main().RemoveSystem(&events);
    Engine::Main().RemoveSystem(&input);
    PreferencesStore::SetCurrent(nullptr);
    Log::CloseFile();
    return code;
}

}  // namespace jw
