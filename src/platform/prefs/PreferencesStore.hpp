// The preferences store: the game's saved values, 32-bit ints and floats under string keys.
//
// Contract, the same for every implementation:
// - A key holds one value of one type. Setting a key replaces whatever it held, type included.
// - Reading a key that is absent, or that holds the other type, gives 0.
// - Every set or delete is kept at once (the SQLite store writes it to disk before returning);
//   Flush() additionally makes the file self-contained on disk.
// - All() lists every entry sorted by key (bytewise).
// - A write that cannot be saved (a full or failing disk) is not lost: the store keeps the value,
//   reads it back, and tries again with the next write or RetryUnsaved(). SaveStatus() tells callers
//   that look (the setters stay void so that game code need not).
// The game reaches its store through Current(); the app (or a test fixture) sets it once at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.hpp"

namespace jw {

enum class PrefType { Int, Float };

struct PrefEntry {
    std::string key;
    PrefType type = PrefType::Int;
    int32_t intValue = 0;     // 0 unless type is Int
    float floatValue = 0.0f;  // 0 unless type is Float

    friend bool operator==(const PrefEntry&, const PrefEntry&) = default;
};

class PreferencesStore {
  public:
    virtual ~PreferencesStore() = default;

    virtual int32_t GetInt(std::string_view key) = 0;
    virtual float GetFloat(std::string_view key) = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    virtual void Flush() = 0;
    virtual std::vector<PrefEntry> All() = 0;

    // Ok when every value set so far is saved; otherwise an error that says why and how many values
    // wait to be saved.
    virtual Status SaveStatus() { return Status::Ok(); }
    // Tries the waiting values again; answers SaveStatus() afterwards.
    virtual Status RetryUnsaved() { return SaveStatus(); }

    // The store the game uses. Asserts that SetCurrent was called; with asserts off, a process-wide
    // memory store stands in (and an error is logged once) so a misconfigured run keeps going.
    static PreferencesStore& Current();
    // The store the app set, or null (engine systems that run in tests without one).
    static PreferencesStore* CurrentIfSet();
    // Not owned; pass nullptr to clear (a test fixture does, before its store dies).
    static void SetCurrent(PreferencesStore* store);
};

}  // namespace jw
