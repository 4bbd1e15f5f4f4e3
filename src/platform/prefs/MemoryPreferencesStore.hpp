// A preferences store held in memory only, for unit tests and as the stand-in when no store was set.
// Same contract as the SQLite store; nothing survives the object.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "platform/prefs/PreferencesStore.hpp"

namespace jw {

class MemoryPreferencesStore final : public PreferencesStore {
  public:
    int32_t GetInt(std::string_view key) override;
    float GetFloat(std::string_view key) override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Flush() override {}
    std::vector<PrefEntry> All() override;

  private:
    std::mutex mutex_;  // same thread rules as the SQLite store: any thread may call
    std::map<std::string, PrefEntry, std::less<>> entries_;
};

}  // namespace jw
