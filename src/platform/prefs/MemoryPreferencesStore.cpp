/*
 * Each operation takes the one mutex for its whole length and works on a sorted map from key to
 * entry. Setters replace the entire entry, getters check its type before using the value, and
 * results are returned by value, so nothing handed out refers to the map after the lock is gone.
 */
#include "platform/prefs/MemoryPreferencesStore.hpp"

namespace jw {

int32_t MemoryPreferencesStore::GetInt(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.type == PrefType::Int ? it->second.intValue : 0;
}

float MemoryPreferencesStore::GetFloat(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.type == PrefType::Float ? it->second.floatValue : 0.0f;
}

void MemoryPreferencesStore::SetInt(std::string_view key, int32_t value) {
    std::lock_guard lock(mutex_);
    // The key is stored twice because All() returns only the entries, without the map's keys. The
    // unused float stays 0, so entries compare equal by their real value.
    entries_.insert_or_assign(std::string(key), PrefEntry{std::string(key), PrefType::Int, value, 0.0f});
}

void MemoryPreferencesStore::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    entries_.insert_or_assign(std::string(key), PrefEntry{std::string(key), PrefType::Float, 0, value});
}

bool MemoryPreferencesStore::HasKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    return entries_.find(key) != entries_.end();
}

void MemoryPreferencesStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
}

void MemoryPreferencesStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

std::vector<PrefEntry> MemoryPreferencesStore::All() {
    std::lock_guard lock(mutex_);
    std::vector<PrefEntry> out;
    out.reserve(entries_.size());
    // Map order is already the bytewise key order the contract asks for, so no sort is needed.
    for (const auto& [key, entry] : entries_) out.push_back(entry);
    return out;
}

}  // namespace jw
