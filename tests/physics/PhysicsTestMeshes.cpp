/*
 * Builds a quad, a sphere and a flat grid as vertex and index data in code, so the tests need no
 * asset file for them. Each builder fills positions, normals and uvs in step, one entry per
 * vertex, and then lists triangles as index triples into those arrays. The sphere takes its ring
 * vertices from Direction, which callers can also use on its own to work out where a given vertex
 * lies.
 */
#include "PhysicsTestMeshes.hpp"

#include <cmath>

namespace jw::test {

MeshPtr MakeQuad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "test quad";
    mesh->positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    mesh->normals.assign(4, {0, 0, -1});
    mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

// k sets the latitude, from -90 degrees at 0 to 90 at kRings, and j the longitude, from -180.
// Direction(8, 16) is thus (1, 0, 0).
Vec3 UvSphere::Direction(int k, int j) {
    const double pi = 3.14159265358979323846;
    const double lat = -pi / 2 + pi * k / kRings;
    const double lon = -pi + 2 * pi * j / kSegments;
    return Vec3(static_cast<float>(std::cos(lat) * std::cos(lon)), static_cast<float>(std::sin(lat)),
                static_cast<float>(std::cos(lat) * std::sin(lon)));
}

MeshPtr UvSphere::Make() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "test uv sphere";
    auto add = [&](Vec3 n, Vec2 uv) {
        mesh->positions.push_back(n * 0.5f);
        mesh->normals.push_back(n);
        mesh->uvs.push_back(uv);
    };
    add({0, -1, 0}, {0.5f, 0});
    for (int k = 1; k < kRings; ++k)
        for (int j = 0; j <= kSegments; ++j)
            add(Direction(k, j), {static_cast<float>(j) / kSegments, static_cast<float>(k) / kRings});
    add({0, 1, 0}, {0.5f, 1});
    // The south pole is vertex 0 and a ring holds kSegments + 1 vertices, so ring(1, 0) is 1 and
    // ring(2, 0) is 34.
    auto ring = [](int k, int j) { return static_cast<uint32_t>(1 + (k - 1) * (kSegments + 1) + j); };
    const auto north = static_cast<uint32_t>(mesh->positions.size() - 1);
    for (int j = 0; j < kSegments; ++j) {
        mesh->indices.insert(mesh->indices.end(), {0u, ring(1, j), ring(1, j + 1)});
        for (int k = 1; k + 1 < kRings; ++k) {
            mesh->indices.insert(mesh->indices.end(), {ring(k, j), ring(k, j + 1), ring(k + 1, j + 1)});
            mesh->indices.insert(mesh->indices.end(), {ring(k, j), ring(k + 1, j + 1), ring(k + 1, j)});
        }
        mesh->indices.insert(mesh->indices.end(), {ring(kRings - 1, j), ring(kRings - 1, j + 1), north});
    }
    return mesh;
}

// cells must be at least 1, since the uvs divide by it.
MeshPtr MakeFlatGrid(int cells, float size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "test grid";
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const Vec2 t(static_cast<float>(i) / cells, static_cast<float>(j) / cells);
            mesh->positions.push_back({(t.x - 0.5f) * size, 0, (t.y - 0.5f) * size});
            mesh->normals.push_back({0, 1, 0});
            mesh->uvs.push_back(t);
        }
    auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            mesh->indices.insert(mesh->indices.end(), {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
            mesh->indices.insert(mesh->indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    return mesh;
}

}  // namespace jw::test
