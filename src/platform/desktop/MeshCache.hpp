// The GPU copies of meshes: one vertex array per mesh (position, normal, texture coordinate
// interleaved at attribute locations 0, 1 and 2) and its index buffer, sent again when the mesh's
// Version() moves on. A mesh whose arrays do not fit together is reported once and not drawn.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/desktop/GlObject.hpp"
#include "platform/render/Mesh.hpp"

namespace jw {

class MeshCache {
  public:
    struct Gpu {
        GLuint vertexArray = 0;
        GLsizei indexCount = 0;
        // A sphere round the mesh's positions, in its own space: what culling and depth order use.
        Vec3 centre{0, 0, 0};
        float radius = 0;
    };

    // Null when the mesh is empty or broken.
    const Gpu* Get(const MeshPtr& mesh);
    void FreeUnused();

  private:
    struct Entry {
        std::weak_ptr<Mesh> source;
        uint64_t version = 0;
        gl::VertexArray vertexArray;
        gl::Buffer vertices;
        gl::Buffer indices;
        Gpu gpu;
        bool broken = false;
    };

    void Upload(const Mesh& mesh, Entry& entry);

    std::unordered_map<const Mesh*, Entry> entries_;
    std::set<std::string> reported_;
};

}  // namespace jw
