// The small enumerations widgets share, written as integers in scene files. Their codecs refuse an
// integer outside the enumeration, naming what each value means.
#pragma once

#include <array>
#include <string>

#include "platform/scene/Codec.hpp"

namespace jw {

// How an image's fill amount cuts it: from one side across, from the bottom up, or round a circle.
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Where a text sits in its rect.
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

template <typename E, size_t N>
struct NamedEnumCodec {
    static constexpr const char* kName = "integer";
    static Status Read(const Value& v, E& out, const ReadContext& ctx,
                       const std::array<const char*, N>& names) {
        int raw = 0;
        if (Status s = Codec<int>::Read(v, raw, ctx); !s) return s;
        if (raw < 0 || raw >= static_cast<int>(N)) {
            std::string meaning;
            for (size_t i = 0; i < N; ++i) meaning += fmt::format("{}{} {}", i == 0 ? "" : ", ", i, names[i]);
            return Error{fmt::format("expected an integer from 0 to {} ({}), got {}", N - 1, meaning, raw)};
        }
        out = static_cast<E>(raw);
        return {};
    }
    static Value Write(E e) { return static_cast<int64_t>(e); }
};

template <>
struct Codec<FillMethod> : NamedEnumCodec<FillMethod, 3> {
    static Status Read(const Value& v, FillMethod& out, const ReadContext& ctx) {
        return NamedEnumCodec::Read(v, out, ctx, {"Horizontal", "Vertical", "Radial360"});
    }
};

template <>
struct Codec<TextAlignment> : NamedEnumCodec<TextAlignment, 9> {
    static Status Read(const Value& v, TextAlignment& out, const ReadContext& ctx) {
        return NamedEnumCodec::Read(
            v, out, ctx,
            {"TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom", "BottomRight"});
    }
};

}  // namespace jw
