// The one reading of a scene field that names a shared asset (a mesh, texture, sound or material):
// null for none, else a name loaded through the asset library, whose error (file, place, reason) is
// handed back as it is. Each asset type's Codec::Read is this with its own loader.
#pragma once

#include <string_view>
#include <utility>

#include "platform/base/Result.hpp"
#include "platform/scene/Codec.hpp"
#include "platform/scene/Value.hpp"

namespace jw {

// `expected` reads "a mesh asset name"; `load` takes the name and returns a Result of the pointer.
template <typename Ptr, typename Load>
Status ReadAssetName(const Value& v, Ptr& out, const char* expected, Load load) {
    if (v.IsNull()) {
        out = nullptr;
        return {};
    }
    if (v.GetKind() != Value::Kind::String) return codec::Mismatch(expected, v);
    JW_TRY(asset, load(std::string_view(v.AsString())));
    out = std::move(asset);
    return {};
}

}  // namespace jw
