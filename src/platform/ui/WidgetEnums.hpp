// The small enumerations widgets share, written by name in scene files ("alignment": "Center").
#pragma once

#include <array>

#include "platform/scene/Codec.hpp"

namespace jw {

// How an image's fill amount cuts it: from one side across, from the bottom up, or round a circle.
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Where a text sits in its rect, or where a layout puts its children.
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// A codec with the names passed at each read, for enumerations declared before EnumNames existed.
// It reads and writes the same as an enumeration with EnumNames.
template <typename E, size_t N>
struct NamedEnumCodec {
    static constexpr const char* kName = "name";
    static Status Read(const Value& v, E& out, const ReadContext&, const std::array<const char*, N>& names) {
        int raw = 0;
        if (Status s = codec::ReadEnum(v, raw, names.data(), N); !s) return s;
        out = static_cast<E>(raw);
        return {};
    }
    static Value Write(E e) { return static_cast<int64_t>(e); }
};

template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<const char*, 3> kNames = {"Horizontal", "Vertical", "Radial360"};
};

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array<const char*, 9> kNames = {
        "TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom", "BottomRight"};
};

}  // namespace jw
