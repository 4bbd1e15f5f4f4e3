// Solids as UV charts and the atlas packer; see Shapes.hpp.
#include "Shapes.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numeric>

namespace jw::bake {
namespace {

constexpr float kTau = 6.28318530717958647692f;
constexpr float kPi = 3.14159265358979323846f;

// A (segments + 1) x (rows + 1) vertex grid over a surface f(s, t), s and t in [0, 1]. Rows that
// collapse to a point (a pole) give zero-area triangles, which are left out.
template <typename F>
Chart Surface(int segments, int rows, glm::vec2 size, F&& f) {
    Chart chart;
    chart.size = size;
    for (int j = 0; j <= rows; ++j) {
        // The loop runs to segments inclusive, so the closing column repeats the first column's
        // positions with s = 1. Sharing those vertices would make the last cell's texture run
        // backwards across the whole chart.
        for (int i = 0; i <= segments; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(segments);
            const float t = static_cast<float>(j) / static_cast<float>(rows);
            Vertex v = f(s, t);
            // The surface function leaves uv empty. It is filled here in chart lengths, so a size
            // of 3 by 1 puts s = 0.5, t = 1 at (1.5, 1).
            v.uv = {s * size.x, t * size.y};
            chart.vertices.push_back(v);
        }
    }
    const auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (segments + 1) + i); };
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < segments; ++i) {
            // Both triangles share the diagonal from (i, j) to (i + 1, j + 1). Their winding is
            // provisional: Add settles it from the normals, so a surface function may run in
            // either direction.
            const uint32_t quad[2][3] = {{at(i, j), at(i + 1, j), at(i + 1, j + 1)},
                                         {at(i, j), at(i + 1, j + 1), at(i, j + 1)}};
            for (const auto& tri : quad) {
                const glm::vec3 a = chart.vertices[tri[0]].position;
                const glm::vec3 e =
                    glm::cross(chart.vertices[tri[1]].position - a, chart.vertices[tri[2]].position - a);
                // The dot product is the squared length of the cross product, that is, four times
                // the squared area. Vertices of dropped triangles stay in the chart, which keeps
                // the row arithmetic of the index lambda valid.
                if (glm::dot(e, e) > 1e-16f) chart.indices.insert(chart.indices.end(), tri, tri + 3);
            }
        }
    }
    return chart;
}

// One chart's rectangle during packing. The size is in chart lengths after any turn, while the
// offset is in atlas units and belongs to the scale of the latest Layout run.
struct Slot {
    size_t chart;
    bool turned;  // laid on its side, so every slot is at least as wide as it is tall
    glm::vec2 size;
    glm::vec2 offset{0};
};

// Shelf packing at one scale: rows of slots, tallest first, `gap` between slots and around the edge.
bool Layout(std::vector<Slot>& slots, float scale, float gap) {
    float x = gap, y = gap, rowHeight = 0;
    for (Slot& slot : slots) {
        const glm::vec2 size = slot.size * scale;
        // A new row opens only if the current one already holds something. With a gap of 0.01, x =
        // 0.7 and a width of 0.3, the end would be 1.01, so the slot moves down a row. A slot too
        // wide for an empty row falls through to the failure test below.
        if (x > gap && x + size.x + gap > 1) {
            y += rowHeight + gap;
            x = gap;
            rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, size.y);
        // Slots placed before a failure keep the offsets of that failed attempt, so offsets mean
        // something only after a run that returns true.
        if (x + size.x + gap > 1 || y + size.y + gap > 1) return false;
        slot.offset = {x, y};
        x += size.x + gap;
    }
    return true;
}

}  // namespace

// Multiplying on the right applies the new turn to local points before the existing basis, so the
// axis is read in the solid's own frame. AlongX relies on this: -90 degrees about z carries local
// +y to +x, so a frustum's top cap ends up facing +x.
Place Place::Turned(glm::vec3 axis, float degrees) const {
    const glm::mat3 turn(glm::rotate(glm::mat4(1), glm::radians(degrees), axis));
    return {origin, basis * turn};
}

void OrientTriangles(const std::vector<Vertex>& vertices, std::vector<uint32_t>& indices) {
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vertex& a = vertices[indices[t]];
        const Vertex& b = vertices[indices[t + 1]];
        const Vertex& c = vertices[indices[t + 2]];
        // NOTE: in left-handed space the usual cross product of two edges points away from the side
        // that sees them counter-clockwise, hence (c - a) x (b - a).
        const glm::vec3 front = glm::cross(c.position - a.position, b.position - a.position);
        // Summing the three normals gives one reference direction for curved surfaces too.
        // Swapping the last two indices reverses the winding and leaves the vertices alone; a dot
        // product of exactly zero changes nothing.
        if (glm::dot(front, a.normal + b.normal + c.normal) < 0) std::swap(indices[t + 1], indices[t + 2]);
    }
}

// The shape builders all end here. The chart is taken by value because it is moved into object
// space in place, then stamped with the paint and dirt setting in force at this moment, so Paint
// must be called before the shape it is meant for.
void Solids::Add(const Place& place, Chart chart) {
    for (Vertex& v : chart.vertices) {
        v.position = place.origin + place.basis * v.position;
        // The basis is a rotation, so it can carry normals directly; a basis with uneven scaling
        // would need the inverse transpose instead.
        v.normal = glm::normalize(place.basis * v.normal);
    }
    OrientTriangles(chart.vertices, chart.indices);
    chart.paint = paint_;
    chart.dirt = dirt_;
    charts_.push_back(std::move(chart));
}

// Normal and up must be perpendicular unit vectors. Otherwise the derived right vector is not of
// unit length, and the quad's real width no longer matches the chart size its uv is built from.
void Solids::Quad(const Place& place, glm::vec3 centre, glm::vec3 normal, glm::vec3 up, glm::vec2 size) {
    const glm::vec3 right = glm::cross(normal, up);  // to the right for a viewer facing the quad
    Chart chart;
    chart.size = size;
    const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const glm::vec2& c : corners) {
        const glm::vec3 p = centre + right * ((c.x - 0.5f) * size.x) + up * ((c.y - 0.5f) * size.y);
        chart.vertices.push_back({p, normal, c * size});
    }
    chart.indices = {0, 1, 2, 0, 2, 3};
    Add(place, std::move(chart));
}

// The faces become separate charts with their own four corners, which keeps edges hard and lets
// faces be left out singly. The size pair follows Quad's right and up: for the right face these
// are z and y, so a 2 x 1 x 3 box gives a chart 3 wide and 1 high.
void Solids::Box(const Place& place, glm::vec3 size, unsigned faces) {
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    if (faces & kRight) Quad(place, x * h.x, x, y, {size.z, size.y});
    if (faces & kLeft) Quad(place, -x * h.x, -x, y, {size.z, size.y});
    if (faces & kTop) Quad(place, y * h.y, y, z, {size.x, size.z});
    if (faces & kBottom) Quad(place, -y * h.y, -y, -z, {size.x, size.z});
    if (faces & kFront) Quad(place, z * h.z, z, y, {size.x, size.y});
    if (faces & kBack) Quad(place, -z * h.z, -z, y, {size.x, size.y});
}

void Solids::Frustum(const Place& place, float r0, float r1, float height, int segments, unsigned caps,
                     float inner) {
    const float slant = std::sqrt(height * height + (r0 - r1) * (r0 - r1));
    // The chart is as wide as the larger ring, so the narrower end is stretched across more
    // texture rather than given less. With r0 = 0.5, r1 = 0.2 and height 0.4, the slant is
    // sqrt(0.16 + 0.09) = 0.5 and the width about 3.14.
    const glm::vec2 size(kTau * std::max(r0, r1), slant);
    Add(place, Surface(segments, 1, size, [&](float s, float t) {
            const float angle = kTau * s, r = r0 + (r1 - r0) * t;
            // The normal leans by the slope of the side. For the same radii its radial and
            // vertical parts are 0.4 and 0.3, perpendicular to the side's direction of -0.3 and
            // 0.4. Equal radii give a purely radial normal.
            const glm::vec3 n(height * std::cos(angle), r0 - r1, height * std::sin(angle));
            return Vertex{
                {r * std::cos(angle), (t - 0.5f) * height, r * std::sin(angle)}, glm::normalize(n), {}};
        }));
    if (caps & kTopCap) Cap(place, height * 0.5f, r1, inner, segments, true);
    if (caps & kBottomCap) Cap(place, -height * 0.5f, r0, inner, segments, false);
}

void Solids::Cap(const Place& place, float y, float outer, float inner, int segments, bool top) {
    const glm::vec3 normal(0, top ? 1 : -1, 0);
    if (inner > 0) {
        // A ring unrolls into a strip with little distortion.
        Add(place, Surface(segments, 1, {kTau * outer, outer - inner}, [&](float s, float t) {
                const float angle = kTau * s, r = inner + (outer - inner) * t;
                return Vertex{{r * std::cos(angle), y, r * std::sin(angle)}, normal, {}};
            }));
        return;
    }
    // A full disc is projected straight down onto its bounding square.
    Chart chart;
    chart.size = glm::vec2(2 * outer);
    // The centre is vertex 0 and the rim starts at 1. Adding the radius to the uv shifts it from
    // -outer..outer to 0..2 * outer, as charts must start at (0, 0).
    chart.vertices.push_back({{0, y, 0}, normal, glm::vec2(outer)});
    for (int i = 0; i < segments; ++i) {
        const float angle = kTau * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec2 p(outer * std::cos(angle), outer * std::sin(angle));
        chart.vertices.push_back({{p.x, y, p.y}, normal, p + glm::vec2(outer)});
        // The last triangle wraps to the first rim vertex: with 8 segments, i = 7 gives 1 + 8 % 8
        // = 1. The flat projection has no seam, so no rim vertex needs repeating.
        const auto next = static_cast<uint32_t>(1 + (i + 1) % segments);
        chart.indices.insert(chart.indices.end(), {0u, static_cast<uint32_t>(1 + i), next});
    }
    Add(place, std::move(chart));
}

void Solids::Extrusion(const Place& place, const std::vector<glm::vec2>& profile, float width,
                       unsigned skipEdges) {
    Extrusion(place, profile, width, skipEdges, {});
}

void Solids::Extrusion(const Place& place, const std::vector<glm::vec2>& profile, float width,
                       unsigned skipEdges, const std::vector<uint8_t>& edgePaints) {
    // Add reads the paint from the member, so edge paints are applied by changing it for a while.
    // The caller's value is kept here for edges without an entry, for the end caps and for
    // whatever is added afterwards.
    const uint8_t capPaint = paint_;
    for (size_t i = 0; i < profile.size(); ++i) {
        // Bit i stands for edge i, so a mask of 5 leaves out edges 0 and 2. The end caps are not
        // affected by it.
        if (skipEdges & (1u << i)) continue;
        paint_ = i < edgePaints.size() ? edgePaints[i] : capPaint;
        // The modulo closes the outline from the last corner to the first. Neighbouring corners
        // must differ, since a zero-length edge has no direction to normalise.
        const glm::vec2 a = profile[i], b = profile[(i + 1) % profile.size()];
        const glm::vec3 along(0, b.y - a.y, b.x - a.x);
        // Counter-clockwise corners have the outside on the right of each edge.
        const glm::vec3 outward = glm::normalize(glm::vec3(0, a.x - b.x, b.y - a.y));
        const glm::vec3 centre(0, (a.y + b.y) * 0.5f, (a.x + b.x) * 0.5f);
        // The edge direction serves as up, so the quad's width runs along x and v grows from
        // corner i to corner i + 1.
        Quad(place, centre, outward, glm::normalize(along), {width, glm::length(along)});
    }
    paint_ = capPaint;
    Profile(place, profile, width * 0.5f);
    Profile(place, profile, -width * 0.5f);
}

// One end of an extrusion: the profile itself, mapped as it is seen from the side.
void Solids::Profile(const Place& place, const std::vector<glm::vec2>& profile, float x) {
    // Infinite starting bounds let the first corner set both ends. Subtracting the lower bound
    // then puts the uv at (0, 0) even for profiles with negative coordinates.
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (const glm::vec2& p : profile) lo = glm::min(lo, p), hi = glm::max(hi, p);
    Chart chart;
    chart.size = hi - lo;
    for (const glm::vec2& p : profile)
        chart.vertices.push_back({{x, p.y, p.x}, {x > 0 ? 1 : -1, 0, 0}, p - lo});
    // A fan from corner 0 covers the outline exactly because the profile is convex. Five corners
    // give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
    for (uint32_t i = 1; i + 1 < profile.size(); ++i)
        chart.indices.insert(chart.indices.end(), {0, i, i + 1});
    Add(place, std::move(chart));
}

void Solids::Ellipsoid(const Place& place, glm::vec3 radii, int segments, int rings) {
    const glm::vec2 size(kTau * std::max(radii.x, radii.z), kPi * radii.y);
    Add(place, Surface(segments, rings, size, [&](float s, float t) {
            const float around = kTau * s, up = kPi * (t - 0.5f);
            // Exact zero at the poles keeps the collapsed rows exactly degenerate.
            const float c = (t == 0 || t == 1) ? 0.0f : std::cos(up);
            const glm::vec3 unit(c * std::cos(around), std::sin(up), c * std::sin(around));
            // Dividing by the radii gives the gradient of the ellipsoid, which is its true normal.
            // With radii (2, 1, 1) the direction (0.71, 0.71, 0) yields about (0.45, 0.89, 0),
            // leaning towards the short axis. No radius may be zero.
            return Vertex{unit * radii, glm::normalize(unit / radii), {}};
        }));
}

Packed Solids::PackCharts(float gap) const {
    std::vector<Slot> slots;
    float longest = 0;
    for (size_t i = 0; i < charts_.size(); ++i) {
        const glm::vec2 size = charts_[i].size;
        const bool turned = size.y > size.x;
        slots.push_back({i, turned, turned ? glm::vec2(size.y, size.x) : size});
        longest = std::max(longest, std::max(size.x, size.y));
    }
    // The stable sort keeps charts of equal size in the order they were added, so the same object
    // is packed the same way each time.
    std::stable_sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) {
        return a.size.y != b.size.y ? a.size.y > b.size.y : a.size.x > b.size.x;
    });
    // Largest shared scale that still fits, found by bisection.
    float lo = 0, hi = (1 - 2 * gap) / longest;
    for (int i = 0; i < 40; ++i) {
        const float mid = 0.5f * (lo + hi);
        (Layout(slots, mid, gap) ? lo : hi) = mid;
    }
    // The last trial may have been a failing one, so the layout is run again at the accepted scale
    // to make the offsets match it.
    Layout(slots, lo, gap);

    Packed packed;
    packed.scale = lo;
    Mesh& mesh = packed.mesh;
    for (const Slot& slot : slots) {
        const Chart& chart = charts_[slot.chart];
        const auto base = static_cast<uint32_t>(mesh.positions.size());
        for (const Vertex& v : chart.vertices) {
            // A turned chart is rotated a quarter turn; merely swapping u and v would mirror it.
            // For a chart 1 wide and 3 tall, (0, 0) goes to (3, 0) and (1, 3) to (0, 1), inside
            // its 3 x 1 slot.
            const glm::vec2 local = slot.turned ? glm::vec2(chart.size.y - v.uv.y, v.uv.x) : v.uv;
            mesh.positions.push_back(v.position);
            mesh.normals.push_back(v.normal);
            mesh.uvs.push_back(slot.offset + local * lo);
        }
        for (uint32_t index : chart.indices) mesh.indices.push_back(base + index);
        // One entry per triangle, appended in the same slot order as the indices, so entry t
        // describes the triangle starting at index 3 * t.
        packed.trianglePaint.insert(packed.trianglePaint.end(), chart.indices.size() / 3, chart.paint);
        packed.triangleDirt.insert(packed.triangleDirt.end(), chart.indices.size() / 3, chart.dirt);
    }
    return packed;
}

Mesh Solids::Tiled(float metresPerRepeat) const {
    Mesh mesh;
    for (const Chart& chart : charts_) {
        const auto base = static_cast<uint32_t>(mesh.positions.size());
        for (const Vertex& v : chart.vertices) {
            mesh.positions.push_back(v.position);
            mesh.normals.push_back(v.normal);
            // Values may exceed 1 and count on a repeating texture: 3 m of surface at 2 m per
            // repeat ends at 1.5.
            mesh.uvs.push_back(v.uv / metresPerRepeat);
        }
        for (uint32_t index : chart.indices) mesh.indices.push_back(base + index);
    }
    return mesh;
}

Packed Solids::PackForDensity(float texelsPerMetre, float gapTexels, int minSize, int maxSize,
                              int& size) const {
    // Density as texel area over surface area: cones and spheres unroll into charts larger than their
    // surface, so the packer's own scale would overstate it. It grows with the size (the gap, fixed in
    // texels, takes a smaller share), so the smallest size that reaches it is found by bisection over
    // multiples of 8.
    const auto density = [&](int n) {
        // The gap becomes a fraction of the side, so 4 texels at size 256 are 1/64. Each probe
        // repacks the whole object.
        const Mesh mesh = PackCharts(gapTexels / static_cast<float>(n)).mesh;
        double uvArea = 0, area = 0;
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const uint32_t i = mesh.indices[t], j = mesh.indices[t + 1], k = mesh.indices[t + 2];
            const glm::vec2 e1 = mesh.uvs[j] - mesh.uvs[i], e2 = mesh.uvs[k] - mesh.uvs[i];
            uvArea += std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5;
            area += glm::length(glm::cross(mesh.positions[j] - mesh.positions[i],
                                           mesh.positions[k] - mesh.positions[i])) *
                    0.5;
        }
        // The root of the area ratio is a length ratio. A uv area of 0.25 over 4 square metres
        // gives 0.25 units per metre, or 128 texels per metre at size 512.
        return static_cast<float>(std::sqrt(uvArea / area)) * static_cast<float>(n);
    };
    int lo = minSize / 8, hi = maxSize / 8;
    // The upper limit is never probed. If no probed size is dense enough, the search ends there
    // and the result may fall short of the requested density.
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (density(mid * 8) >= texelsPerMetre)
            hi = mid;
        else
            lo = mid + 1;
    }
    // The caller must make its mask at this size, because the gap below equals gapTexels at no
    // other.
    size = lo * 8;
    return PackCharts(gapTexels / static_cast<float>(size));
}

// Both cell counts must be at least 1, as they are divisors. Neighbouring cells share vertices, so
// 2 x 3 cells give 12 vertices and 12 triangles.
Mesh FlatGrid(glm::vec2 size, int cellsX, int cellsZ, glm::vec2 uvScale) {
    std::vector<Vertex> vertices;
    for (int j = 0; j <= cellsZ; ++j) {
        for (int i = 0; i <= cellsX; ++i) {
            const glm::vec2 t(static_cast<float>(i) / static_cast<float>(cellsX),
                              static_cast<float>(j) / static_cast<float>(cellsZ));
            vertices.push_back({{(t.x - 0.5f) * size.x, 0, (t.y - 0.5f) * size.y}, {0, 1, 0}, t * uvScale});
        }
    }
    std::vector<uint32_t> indices;
    const auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (cellsX + 1) + i); };
    for (int j = 0; j < cellsZ; ++j) {
        for (int i = 0; i < cellsX; ++i) {
            indices.insert(indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            indices.insert(indices.end(), {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
    OrientTriangles(vertices, indices);
    Mesh mesh;
    for (const Vertex& v : vertices) {
        mesh.positions.push_back(v.position);
        mesh.normals.push_back(v.normal);
        mesh.uvs.push_back(v.uv);
    }
    mesh.indices = std::move(indices);
    return mesh;
}

}  // namespace jw::bake
