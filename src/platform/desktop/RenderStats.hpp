// What the renderer did in its last frame: draws and texture traffic. Tests read it to see that a
// small stamp on a dirt mask went up as a small rectangle; benchmarks report it beside their times.
#pragma once

#include <cstdint>

namespace jw {

struct RenderStats {
    int drawCalls = 0;
    int meshes = 0;
    int particles = 0;
    int uiTriangles = 0;
    int fullTextureUploads = 0;  // whole textures sent (first use, or the texture asked for it)
    int rectUploads = 0;         // changed rectangles sent
    int64_t texelsUploaded = 0;  // in both kinds together
};

}  // namespace jw
