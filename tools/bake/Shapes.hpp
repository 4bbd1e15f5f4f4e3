// Building blocks for the baked objects: simple solids whose surfaces come as UV islands ("charts"), and
// a packer that lays the islands of a multi-part object side by side in the unit square, so a dirt mask
// maps one to one onto the whole object.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "Writers.hpp"

namespace jw::bake {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;  // inside a chart: metres along the surface, from (0, 0) to the chart's size
};

// One UV island. Its texture coordinates are surface lengths, so islands packed at one shared scale get
// the same texel density.
struct Chart {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    glm::vec2 size{0};
    uint8_t paint = 0;  // which of its object's paints covers it
    bool dirt = true;   // whether its dirt masks may put dirt on it (water, lamps: never)
};

// A packed object: the mesh, and for every triangle the paint and dirt flag of the chart it came from.
struct Packed {
    Mesh mesh;
    std::vector<uint8_t> trianglePaint;
    std::vector<bool> triangleDirt;
    float scale = 0;  // texture units per metre of surface
};

// Where a solid sits: its local origin in the object and an orthonormal basis (a rotation, never a mirror,
// so windings stay counter-clockwise).
struct Place {
    glm::vec3 origin{0};
    glm::mat3 basis{1};

    static Place At(float x, float y, float z) { return {{x, y, z}, glm::mat3(1)}; }
    // Turns the solid by `degrees` about a local axis, after any earlier turns.
    Place Turned(glm::vec3 axis, float degrees) const;
    // Lays a solid built along local y (cylinders, frustums) along the object's x or z axis.
    Place AlongX() const { return Turned({0, 0, 1}, -90); }
    Place AlongZ() const { return Turned({1, 0, 0}, 90); }
};

// Faces of a box, to leave out faces nobody can see or reach (resting on the ground, buried in another
// part), so they neither waste atlas space nor keep dirt that can never be washed off.
enum BoxFace : unsigned { kRight = 1, kLeft = 2, kTop = 4, kBottom = 8, kFront = 16, kBack = 32 };
constexpr unsigned kAllFaces = 63;

enum Caps : unsigned { kNoCaps = 0, kTopCap = 1, kBottomCap = 2, kBothCaps = 3 };

// Collects the charts of one object.
class Solids {
  public:
    // A box of the given full size centred on the place's origin.
    void Box(const Place& place, glm::vec3 size, unsigned faces = kAllFaces);
    // A truncated cone along local y from -height/2 (radius r0) to +height/2 (radius r1); caps may be
    // rings when `inner` > 0, for hoops that sit on another surface.
    void Frustum(const Place& place, float r0, float r1, float height, int segments, unsigned caps,
                 float inner = 0);
    void Cylinder(const Place& place, float radius, float height, int segments, unsigned caps) {
        Frustum(place, radius, radius, height, segments, caps);
    }
    // A convex profile in the local z-y plane (corners counter-clockwise with z to the right and y up, as
    // seen from +x) swept `width` along x, centred on x = 0. Edge i runs from corner i to corner i + 1;
    // set bit i of `skipEdges` to leave out its face.
    void Extrusion(const Place& place, const std::vector<glm::vec2>& profile, float width,
                   unsigned skipEdges = 0);
    // The same with a paint per edge face (the end caps take the current paint).
    void Extrusion(const Place& place, const std::vector<glm::vec2>& profile, float width, unsigned skipEdges,
                   const std::vector<uint8_t>& edgePaints);
    // An ellipsoid with the given radii along local x, y and z.
    void Ellipsoid(const Place& place, glm::vec3 radii, int segments, int rings);

    // Charts added from now on take this paint, and may carry dirt or not.
    void Paint(uint8_t paint, bool dirt = true) { paint_ = paint, dirt_ = dirt; }

    // Packs every chart into the unit square with `gap` between islands and joins them into one mesh.
    Mesh Pack(float gap) const { return PackCharts(gap).mesh; }
    Packed PackCharts(float gap) const;
    // Joins the charts unpacked, for a tiling texture: one repeat every `metresPerRepeat` of surface.
    Mesh Tiled(float metresPerRepeat) const;
    // Packs for a mask of `size` texels a side that gives about `texelsPerMetre` everywhere, with `gapTexels`
    // between islands: the smallest size (a multiple of 8, within the limits) at which the charts fit.
    Packed PackForDensity(float texelsPerMetre, float gapTexels, int minSize, int maxSize, int& size) const;

  private:
    void Quad(const Place& place, glm::vec3 centre, glm::vec3 normal, glm::vec3 up, glm::vec2 size);
    void Cap(const Place& place, float y, float outer, float inner, int segments, bool top);
    void Profile(const Place& place, const std::vector<glm::vec2>& profile, float x);
    void Add(const Place& place, Chart chart);

    std::vector<Chart> charts_;
    uint8_t paint_ = 0;
    bool dirt_ = true;
};

// The unit-square mesh of a flat grid in the x-z plane (y up), uv (0, 0) at the -x -z corner.
Mesh FlatGrid(glm::vec2 size, int cellsX, int cellsZ, glm::vec2 uvScale);

// Makes every triangle counter-clockwise seen from the side its vertex normals point to.
void OrientTriangles(const std::vector<Vertex>& vertices, std::vector<uint32_t>& indices);

}  // namespace jw::bake
