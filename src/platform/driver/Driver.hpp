// The automation driver: one JSON command per line in, exactly one JSON line out per command,
// {"ok":true,...} or {"ok":false,"error":"..."}. A malformed line or an unknown command gets an error
// answer and the driver goes on. Commands are kept in one table (see DriverCommands.cpp and the game's
// own additions); {"cmd":"help"} lists them. Commands reach the game through the same registry the
// scene files use.
#pragma once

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

    // One line in, one line out (without the newline).
    std::string Handle(std::string_view line);
    // Reads commands until end of input or "quit"; returns the process exit code.
    int Run(std::istream& in, std::ostream& out);
    bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    // Resolves a "target" value (see the command list) in the current scene.
    static Result<DriverTarget> ResolveTarget(const Value& target);
    // Fields of a command, with errors naming the field.
    static Result<const Value*> Require(const Value& command, std::string_view field);
    static Result<double> Number(const Value& command, std::string_view field);
    static Result<std::string> String(const Value& command, std::string_view field);

  private:
    std::vector<Command> commands_;
    bool quit_ = false;
};

// The engine's commands (load, step, find, get, set, call, static, object, prefs, time, scene, log,
// pause, quit, help, and the input commands); the UI adds widget and tap.
void AddEngineCommands(Driver& driver);
// widget, tap, pointer, touch, key and axis.
void AddInputCommands(Driver& driver);

}  // namespace jw
