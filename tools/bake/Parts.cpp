// Small building helpers shared by the object files.
#include <cmath>

#include "Objects.hpp"

namespace jw::bake {

void Tube(Solids& s, glm::vec3 a, glm::vec3 b, float radius, int segments, unsigned caps) {
    const glm::vec3 y = glm::normalize(b - a);
    const glm::vec3 helper = std::abs(y.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 x = glm::normalize(glm::cross(helper, y));
    const glm::vec3 z = glm::cross(x, y);
    s.Cylinder({(a + b) * 0.5f, glm::mat3(x, y, z)}, radius, glm::length(b - a), segments, caps);
}

void EdgePanel(Solids& s, const Place& place, glm::vec2 a, glm::vec2 b, glm::vec2 along, float width,
               float thickness) {
    const glm::vec2 d = b - a;
    // Outside a counter-clockwise profile lies to the right of each edge.
    const glm::vec2 out = glm::normalize(glm::vec2(d.y, -d.x)) * thickness;
    const glm::vec2 p = a + d * along.x, q = a + d * along.y;
    s.Extrusion(place, {p, p + out, q + out, q}, width, 1u << 3);
}

}  // namespace jw::bake
