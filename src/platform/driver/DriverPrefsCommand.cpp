// The driver's "prefs" command: the saved values, read and written by key.
#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "platform/driver/Driver.hpp"
#include "platform/prefs/PreferencesStore.hpp"

namespace jw {

namespace {

// The entry's type decides which of its two number fields is read.
Value EntryValue(const PrefEntry& e) {
    return e.type == PrefType::Int ? Value(static_cast<int64_t>(e.intValue)) : Value(e.floatValue);
}

// Checks the number before the store is touched, so a refused value leaves the old one in place.
Result<Value> SetPref(PreferencesStore& store, const std::string& key, const std::string& type,
                      const Value& cmd) {
    const Value* v = cmd.Find("value");
    if (v == nullptr || !v->IsNumber()) return Error{"\"value\" must be a number"};
    const double d = v->AsNumber();
    if (type == "int") {
        // Testing the range on the double keeps the cast below defined. 3.0 passes, 3.5 fails the
        // floor test and 2147483648 is above the maximum; NaN fails the first test because it
        // equals nothing, itself included.
        if (d != std::floor(d) || d < INT32_MIN || d > INT32_MAX)
            return Error{"an int value must be a whole 32-bit number"};
        store.SetInt(key, static_cast<int32_t>(d));
    } else {
        // 1e39 is finite as a double but beyond the float range, so it is refused here instead of
        // overflowing in the cast. Smaller values may still be rounded to the nearest float.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return Error{"a float value must be a finite 32-bit number"};
        store.SetFloat(key, static_cast<float>(d));
    }
    // The store keeps a value it could not save; the caller still hears that it is not on disk.
    if (Status saved = store.SaveStatus(); !saved) return Error{saved.error()};
    return Value();
}

}  // namespace

Result<Value> PrefsCommand(const Value& cmd) {
    auto op = Driver::String(cmd, "op");
    if (!op) return Error{op.error()};
    PreferencesStore& store = PreferencesStore::Current();
    // Handled before "key" is read, since listing needs none; the other ops all require one.
    if (op.value() == "all") {
        Value::Map entries;
        for (const PrefEntry& e : store.All()) entries.emplace_back(e.key, EntryValue(e));
        return Value::Map{{"values", Value(std::move(entries))}};
    }
    auto key = Driver::String(cmd, "key");
    if (!key) return Error{key.error()};
    // Without "type" a get or set works on an int. A "type" that is given must be valid even for
    // has and delete, which do not use it.
    std::string type = "int";
    if (cmd.Find("type")) {
        auto t = Driver::String(cmd, "type");
        if (!t || (t.value() != "int" && t.value() != "float"))
            return Error{"\"type\" must be \"int\" or \"float\""};
        type = t.value();
    }
    if (op.value() == "get")
        return Value::Map{{"value", type == "int" ? Value(static_cast<int64_t>(store.GetInt(key.value())))
                                                  : Value(store.GetFloat(key.value()))}};
    if (op.value() == "set") return SetPref(store, key.value(), type, cmd);
    if (op.value() == "has") return Value::Map{{"value", Value(store.HasKey(key.value()))}};
    if (op.value() == "delete") {
        store.DeleteKey(key.value());
        // As with set, a failed save is reported after the key was deleted from the store.
        if (Status saved = store.SaveStatus(); !saved) return Error{saved.error()};
        return Value();
    }
    return Error{fmt::format("unknown prefs op '{}' (get, set, has, delete, all)", op.value())};
}

}  // namespace jw
