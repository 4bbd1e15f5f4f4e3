// Reading triangle meshes from binary glTF (.glb) into plain arrays in the engine's conventions.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/math/Math.hpp"

#include "platform/base/Result.hpp"

namespace jw {

// One triangle list. positions, normals and uvs have one entry per vertex; every index is below the
// vertex count and there are three per triangle. uvs are bottom-up (v = 0 at the bottom of a texture).
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;
};

// Reads the first primitive of the first mesh. glTF's v runs down, so v is turned over (v' = 1 - v);
// positions are taken as they are: the baker writes them in the engine's left-handed space, front faces
// counter-clockwise. A primitive without NORMAL gets smooth normals from its triangles; one without
// TEXCOORD_0 gets zero uvs. Errors name the file and the reason: unreadable, no mesh, not triangles, no
// POSITION, accessor counts that disagree, data outside its buffer, an index out of range.
Result<MeshData> ReadGlb(const std::filesystem::path& path);

}  // namespace jw
