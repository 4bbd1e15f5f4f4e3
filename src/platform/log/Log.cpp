/*
 * Every logging call ends in Write, which numbers the line and sends it to standard error, an open
 * file and a bounded ring in memory. The state behind these sinks is shared by the whole process
 * and guarded by one mutex, which the readers take too, so they return copies. The overloads with
 * a context turn the object into text before Write takes the lock.
 */
#include "platform/log/Log.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <deque>
#include <mutex>

#include "platform/scene/Component.hpp"
#include "platform/scene/SceneObject.hpp"

namespace jw {

namespace {

constexpr size_t kRingSize = 4096;

// Guarded by the mutex, which is not recursive: code holding it must not log or call another Log
// method that locks.
struct LogState {
    std::mutex mutex;  // callbacks from other threads may log
    std::deque<LogLine> ring;
    uint64_t next = 0;
    bool toStderr = true;
    std::FILE* file = nullptr;
};

// Built on first use, so logging also works during static initialization.
LogState& State() {
    static LogState state;
    return state;
}

// Gives "path (type)", with "?" as the path of a component that has no object, and an empty string
// for null.
std::string ContextOf(const Component* c) {
    if (c == nullptr) return {};
    return fmt::format("{} ({})", c->Object() ? c->Object()->Path() : std::string("?"), c->TypeName());
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text, std::string_view context) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Numbering under the lock keeps the ring in ascending order of n.
    LogLine line{s.next++, level, std::string(text), std::string(context)};
    std::string formatted = context.empty()
                                ? fmt::format("[{}] {}\n", LogLevelName(level), text)
                                : fmt::format("[{}] {} ({})\n", LogLevelName(level), text, context);
    if (s.toStderr) std::fputs(formatted.c_str(), stderr);
    if (s.file != nullptr) {
        std::fputs(formatted.c_str(), s.file);
        // Flushed line by line, so what was logged before a crash is already out of the process's
        // buffer.
        std::fflush(s.file);
    }
    s.ring.push_back(std::move(line));
    if (s.ring.size() > kRingSize) s.ring.pop_front();
}

void Log::Info(std::string_view t, const SceneObject* c) {
    Write(LogLevel::Info, t, c ? c->Path() : "");
}
void Log::Warning(std::string_view t, const SceneObject* c) {
    Write(LogLevel::Warning, t, c ? c->Path() : "");
}
void Log::Error(std::string_view t, const SceneObject* c) {
    Write(LogLevel::Error, t, c ? c->Path() : "");
}
void Log::Exception(std::string_view t, const SceneObject* c) {
    Write(LogLevel::Exception, t, c ? c->Path() : "");
}
void Log::Info(std::string_view t, const Component* c) {
    Write(LogLevel::Info, t, ContextOf(c));
}
void Log::Warning(std::string_view t, const Component* c) {
    Write(LogLevel::Warning, t, ContextOf(c));
}
void Log::Error(std::string_view t, const Component* c) {
    Write(LogLevel::Error, t, ContextOf(c));
}
void Log::Exception(std::string_view t, const Component* c) {
    Write(LogLevel::Exception, t, ContextOf(c));
}

// Lines already dropped are skipped silently; a first returned n above the one asked for reveals
// the gap.
std::vector<LogLine> Log::Since(uint64_t n) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<LogLine> out;
    for (const LogLine& line : s.ring)
        if (line.n >= n) out.push_back(line);
    return out;
}

uint64_t Log::Next() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.next;
}

std::vector<std::string> Log::Texts(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out;
    for (const LogLine& line : s.ring)
        if (line.level == level) out.push_back(line.text);
    return out;
}

// Case-sensitive, and looks at the text only, not the context.
bool Log::Contains(std::string_view fragment) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    for (const LogLine& line : s.ring)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::ClearRing() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The numbering goes on, so a number taken from Next before clearing stays valid for Since.
    s.ring.clear();
}

void Log::SetStandardError(bool on) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = on;
}

bool Log::OpenFile(const std::filesystem::path& dir) {
    // Closing comes before the lock below because CloseFile locks too; if opening then fails,
    // there is no file sink.
    CloseFile();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const auto current = dir / "jetwash.log";
    // Replaces an older jetwash.log.1. Errors here are ignored; only a failed fopen returns false.
    if (std::filesystem::exists(current, ec)) std::filesystem::rename(current, dir / "jetwash.log.1", ec);
    std::FILE* f = std::fopen(current.c_str(), "w");
    if (f == nullptr) return false;
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file = f;
    return true;
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file != nullptr) std::fclose(s.file);
    s.file = nullptr;
}

}  // namespace jw
