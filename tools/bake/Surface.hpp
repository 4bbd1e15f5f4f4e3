// An object's surface as seen through its texture layout: which texel lies where on the object, and
// which texels a washer gun can reach from places a player can stand.
#pragma once

#include <vector>

#include "Objects.hpp"

namespace jw::bake {

// One texel whose centre lies on the surface, with the surface point under that centre.
struct SurfaceTexel {
    int x = 0;
    int y = 0;
    glm::vec3 position{0};
    glm::vec3 normal{0};
    uint8_t paint = 0;
    bool dirt = true;
};

// Every texel of a `size`-square texture whose centre falls inside one of the packed triangles.
std::vector<SurfaceTexel> RasteriseSurface(const Packed& packed, int size);

// The clean texture: each texel painted by its part's finish, and the islands grown by a few texels into
// the gaps so filtering never mixes in the background.
Image PaintSurface(const Packed& packed, const std::vector<PaintSpec>& paints, int size);

// Answers whether a segment crosses the object: a bounding-volume tree over its triangles.
class TriangleTree {
  public:
    explicit TriangleTree(const Mesh& mesh);
    bool Blocked(glm::vec3 from, glm::vec3 to) const;

  private:
    struct Node {
        glm::vec3 lo, hi;
        uint32_t first, count;  // leaves: a run of `order_`; inner nodes: count 0, children first and right
        uint32_t right;
    };
    uint32_t Build(uint32_t first, uint32_t count, int depth);
    bool Hits(glm::vec3 origin, glm::vec3 dir, float length, uint32_t triangle) const;

    std::vector<glm::vec3> a_, b_, c_;
    std::vector<uint32_t> order_;
    std::vector<Node> nodes_;
};

// Where a gun's nozzle can be: around the object at a player's reach, the ray starting about 0.8 m in
// front of the eyes, slightly below them, toward the point it aims at.
struct NozzleModel {
    std::vector<glm::vec3> eyes;  // eye points of a player standing around (or on) the object
};
NozzleModel NozzlePlaces(const ObjectSpec& def, const Mesh& mesh);

// Whether some nozzle place sees the surface point from the side its normal faces, within a gun's range.
bool Reachable(const TriangleTree& tree, const NozzleModel& places, glm::vec3 point, glm::vec3 normal);

}  // namespace jw::bake
