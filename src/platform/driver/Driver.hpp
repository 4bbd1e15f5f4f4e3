// The automation driver: one JSON command per line in, exactly one JSON line out per command,
// {"ok":true,...} or {"ok":false,"error":"..."}. A malformed line or an unknown command gets an error
// answer and the driver goes on. Commands are kept in one table (see DriverCommands.cpp and the game's
// own additions); {"cmd":"help"} lists them. Commands reach the game through the same registry the
// scene files use.
#pragma once

#include <atomic>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.hpp"
#include "platform/scene/Value.hpp"

namespace jw {

class SceneObject;
class Component;

// What a command's "target" names: an object, and optionally one of its components.
struct DriverTarget {
    SceneObject* object = nullptr;
    Component* component = nullptr;
};

class Driver {
  public:
    // A command gets the whole command object and answers the fields to add to {"ok":true}
    // (a Map, or null for none), or an error.
    using Handler = std::function<Result<Value>(const Value& command)>;

    struct Command {
        std::string name;
        std::string usage;
        Handler handler;
    };

    Driver();
    void Add(std::string name, std::string usage, Handler handler);
    const std::vector<Command>& Commands() const { return commands_; }

    // The longest command line, and the deepest nesting of arrays and objects in one (as in scene
    // files); past either the line gets an error answer.
    static constexpr size_t kMaxLine = 1u << 20;
    static constexpr int kMaxDepth = 128;

    // One line in, one line out (without the newline).
    std::string Handle(std::string_view line);
    // Reads commands until end of input, "quit" or a stop request; returns the process exit code.
    int Run(std::istream& in, std::ostream& out);
    // The same from a file descriptor (standard input), waiting in slices so a stop request is seen.
    int Run(int fd, std::ostream& out);
    bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    // Asks every driver run to end after its current command (and long steps to stop early). Safe to
    // call from a signal handler.
    static void RequestStop() { stop_ = true; }
    static bool StopRequested() { return stop_.load(); }
    static void ClearStop() { stop_ = false; }

    // Resolves a "target" value (see the command list) in the current scene.
    static Result<DriverTarget> ResolveTarget(const Value& target);
    // Fields of a command, with errors naming the field.
    static Result<const Value*> Require(const Value& command, std::string_view field);
    static Result<double> Number(const Value& command, std::string_view field);
    static Result<std::string> String(const Value& command, std::string_view field);

  private:
    int RunLines(class LineReader& reader, std::ostream& out);

    std::vector<Command> commands_;
    bool quit_ = false;
    static std::atomic<bool> stop_;
};

// The engine's commands (load, step, find, get, set, call, static, object, prefs, time, scene, log,
// pause, quit, help, and the input commands); the UI adds widget and tap.
void AddEngineCommands(Driver& driver);
// widget, tap, pointer, touch, key and axis.
void AddInputCommands(Driver& driver);

}  // namespace jw
