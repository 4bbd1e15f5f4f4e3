// The engine log: four levels, an optional context, and three sinks (standard error, a file in the
// state directory, and a ring in memory that tests and the automation driver read).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace jw {

class SceneObject;
class Component;

enum class LogLevel { Info, Warning, Error, Exception };

std::string_view LogLevelName(LogLevel level);

struct LogLine {
    uint64_t n = 0;  // running number, starts at 0 for the first line of the run
    LogLevel level = LogLevel::Info;
    std::string text;
    std::string context;  // path of the context object, empty when none
};

class Log {
  public:
    static void Write(LogLevel level, std::string_view text, std::string_view context = {});

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Exception(std::string_view text) { Write(LogLevel::Exception, text); }

    // With a context: the object's path is kept beside the text.
    static void Info(std::string_view text, const SceneObject* context);
    static void Warning(std::string_view text, const SceneObject* context);
    static void Error(std::string_view text, const SceneObject* context);
    static void Exception(std::string_view text, const SceneObject* context);
    static void Info(std::string_view text, const Component* context);
    static void Warning(std::string_view text, const Component* context);
    static void Error(std::string_view text, const Component* context);
    static void Exception(std::string_view text, const Component* context);

    // The memory ring: lines numbered from `n` on that are still held (the ring keeps the last 4096).
    static std::vector<LogLine> Since(uint64_t n);
    static uint64_t Next();  // number the next line will get
    // Texts only, handy in tests.
    static std::vector<std::string> Texts(LogLevel level);
    static bool Contains(std::string_view fragment);
    static void ClearRing();

    // Sinks. Standard error is on by default; the driver turns it off never, only standard output is
    // kept free of log lines.
    static void SetStandardError(bool on);
    // Opens `dir/jetwash.log`, keeping the previous run's log as `jetwash.log.1`.
    static bool OpenFile(const std::filesystem::path& dir);
    static void CloseFile();
};

}  // namespace jw
