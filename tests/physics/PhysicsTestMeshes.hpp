// Meshes built in code for the physics tests, laid out like the baker's reference meshes.
#pragma once

#include "platform/render/Mesh.hpp"

namespace jw::test {

// A 1 x 1 quad in the xy plane centred on the origin, uv (0,0) at (-0.5,-0.5) and (1,1) at (0.5,0.5).
MeshPtr MakeQuad();

// A sphere of radius 0.5: rings from the south pole up, each a column of kSegments + 1 vertices
// (the seam doubled); vertex (ring k, column j) has uv (j / kSegments, k / kRings), so that
// u = atan2(nz, nx) / 2pi + 0.5 and v = asin(ny) / pi + 0.5 at every vertex off the seam.
struct UvSphere {
    static constexpr int kSegments = 32;
    static constexpr int kRings = 16;
    // The unit direction of vertex (k, j), 0 < k < kRings.
    static Vec3 Direction(int k, int j);
    static MeshPtr Make();
};

// A flat grid in the xz plane at y = 0, `cells` by `cells` quads over `size` by `size` metres.
MeshPtr MakeFlatGrid(int cells, float size);

}  // namespace jw::test
