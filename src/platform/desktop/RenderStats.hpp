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
    int glyphAtlasesMade = 0;    // UI text sizes rasterised (about a millisecond each)
    // Fragment shader invocations of each stage, when the renderer counts them (see
    // Renderer::CountFragments); -1 when it does not.
    int64_t fragmentsWorld = -1;    // the 3D scene: meshes, sky and ground, particles
    int64_t fragmentsStretch = -1;  // the scaled scene stretched over the frame (0 when not scaled)
    int64_t fragmentsUi = -1;       // the UI over it
};

}  // namespace jw
