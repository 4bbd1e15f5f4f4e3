/*
 * Get finds or makes the entry for a mesh, has Upload refill its buffers when the versions differ,
 * and hands back what a draw needs. Entries are keyed by address but hold only a weak pointer, so
 * the cache does not keep meshes alive. Dropping an entry deletes its GL objects, so both Get and
 * FreeUnused need the GL context current.
 */
#include "platform/desktop/MeshCache.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/log/Log.hpp"

namespace jw {

namespace {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// Why a mesh cannot be drawn; empty when it can. Missing normals or uvs are filled in, not refused.
std::string Problem(const Mesh& m) {
    const size_t n = m.positions.size();
    if (!m.normals.empty() && m.normals.size() != n)
        return fmt::format("{} normals for {} positions", m.normals.size(), n);
    if (!m.uvs.empty() && m.uvs.size() != n) return fmt::format("{} uvs for {} positions", m.uvs.size(), n);
    if (m.indices.size() % 3 != 0) return fmt::format("{} indices are not whole triangles", m.indices.size());
    // An index past the end would make the GPU read outside the vertex buffer.
    for (uint32_t i : m.indices)
        if (i >= n) return fmt::format("index {} is past the {} vertices", i, n);
    return {};
}

std::vector<Vertex> Interleave(const Mesh& m) {
    std::vector<Vertex> out(m.positions.size());
    for (size_t i = 0; i < out.size(); ++i) {
        out[i].position = m.positions[i];
        out[i].normal = m.normals.empty() ? Vec3(0, 1, 0) : m.normals[i];
        out[i].uv = m.uvs.empty() ? Vec2(0, 0) : m.uvs[i];
    }
    return out;
}

}  // namespace

const MeshCache::Gpu* MeshCache::Get(const MeshPtr& mesh) {
    if (!mesh) return nullptr;
    auto it = entries_.find(mesh.get());
    // A new mesh can be allocated at a dead one's address. The dead one's weak pointer locks to
    // null, which differs from the new mesh, so the stale entry is dropped.
    if (it != entries_.end() && it->second.source.lock() != mesh) {
        entries_.erase(it);
        it = entries_.end();
    }
    // A fresh entry has version 0, and the mesh's version must differ from that for the first
    // upload to happen.
    if (it == entries_.end()) it = entries_.emplace(mesh.get(), Entry{mesh}).first;
    Entry& entry = it->second;
    if (entry.version != mesh->Version()) Upload(*mesh, entry);
    if (entry.broken || entry.gpu.indexCount == 0) return nullptr;
    // Map nodes do not move on rehash, so the pointer holds until this entry is erased.
    return &entry.gpu;
}

void MeshCache::Upload(const Mesh& mesh, Entry& entry) {
    // Recorded before the check, so a broken mesh is not examined again until its version changes.
    entry.version = mesh.Version();
    const std::string problem = Problem(mesh);
    entry.broken = !problem.empty();
    if (entry.broken) {
        // Reported by name: two broken meshes sharing a name give one error.
        if (reported_.insert(mesh.name).second)
            Log::Error(fmt::format("mesh '{}' cannot be drawn: {}; objects using it are left out", mesh.name,
                                   problem));
        return;
    }
    // Created once per entry; later versions refill the same buffers.
    if (!entry.vertexArray) {
        entry.vertexArray = gl::MakeVertexArray();
        entry.vertices = gl::MakeBuffer();
        entry.indices = gl::MakeBuffer();
    }
    const std::vector<Vertex> vertices = Interleave(mesh);
    glBindVertexArray(entry.vertexArray.Id());
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertices.Id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound by now, and unbound before
    // another index buffer is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indices.Id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const auto attribute = [](GLuint location, GLint size, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 3, offsetof(Vertex, normal));
    attribute(2, 2, offsetof(Vertex, uv));
    glBindVertexArray(0);
    Vec3 lo = mesh.positions.front(), hi = lo;
    for (const Vec3& p : mesh.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The centre is that of the bounding box, and the radius reaches the farthest position from
    // it: points at x = 0 and x = 2 give centre 1 and radius 1.
    const Vec3 centre = (lo + hi) * 0.5f;
    float radius = 0;
    for (const Vec3& p : mesh.positions) radius = std::max(radius, glm::length(p - centre));
    entry.gpu = {entry.vertexArray.Id(), static_cast<GLsizei>(mesh.indices.size()), centre, radius};
}

void MeshCache::FreeUnused() {
    std::erase_if(entries_, [](const auto& e) { return e.second.source.expired(); });
}

}  // namespace jw
