// A call wired in a scene file: an operation of a component on a target object, by registered name,
// with an optional argument. Buttons keep lists of them.
//
//   {"target": "Canvas/Hud", "call": "GameplayUi.ShowPause", "arg": 3}
//
// Reading checks that the type and operation exist, that the target holds such a component and that an
// argument is given exactly when the operation takes one, so a mistyped wiring is refused with the
// scene rather than found on the first tap.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/Handle.hpp"
#include "platform/scene/Codec.hpp"
#include "platform/scene/Value.hpp"

namespace jw {

struct OperationCall {
    Ref<SceneObject> target;
    std::string call;  // "Type.Operation"
    Value arg;         // null when the operation takes none

    // Runs the call. A target gone at run time, or a call that fails, is logged as an error naming
    // `owner` and `listener` ("onPress") and skipped.
    void Invoke(const Component& owner, std::string_view listener) const;
};

template <>
struct Codec<OperationCall> {
    static constexpr const char* kName = "operation call";
    static Status Read(const Value& v, OperationCall& out, const ReadContext& ctx);
    static Value Write(const OperationCall& c);
};

}  // namespace jw
