// A floating-point RGBA picture in the engine's texture space (row 0 at the bottom), which every
// texture and sprite is painted into before it is quantised and written as a PNG.
#pragma once

#include <algorithm>
#include <glm/glm.hpp>
#include <vector>

namespace jw::bake {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<glm::vec4> pixels;  // rows bottom to top, colour values in [0, 1]

    Image(int w, int h, glm::vec4 fill = glm::vec4(0)) : width(w), height(h), pixels(size_t(w) * h, fill) {}

    glm::vec4& At(int x, int y) { return pixels[size_t(y) * width + x]; }
    const glm::vec4& At(int x, int y) const { return pixels[size_t(y) * width + x]; }

    // Sets every pixel from f(u, v), taken at the pixel centres in texture coordinates.
    template <typename F>
    void Fill(F&& f) {
        for (int y = 0; y < height; ++y) {
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            for (int x = 0; x < width; ++x) {
                At(x, y) = f((static_cast<float>(x) + 0.5f) / static_cast<float>(width), v);
            }
        }
    }
};

inline glm::vec4 Rgb(float r, float g, float b, float a = 1.0f) {
    return {r, g, b, a};
}

// Straight-alpha "over": paints `top` with the given coverage onto `bottom`.
inline glm::vec4 Over(glm::vec4 bottom, glm::vec4 top, float coverage) {
    const float a = std::clamp(top.a * coverage, 0.0f, 1.0f);
    const float outA = a + bottom.a * (1 - a);
    if (outA <= 0) return glm::vec4(0);
    const glm::vec3 rgb = (glm::vec3(top) * a + glm::vec3(bottom) * bottom.a * (1 - a)) / outA;
    return {rgb, outA};
}

}  // namespace jw::bake
