// Texel rasterising, clean-texture painting and the reach test; see Surface.hpp.
#include "Surface.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace jw::bake {
namespace {

// Twice the signed area of the triangle p, q, r: positive when r lies to the left of the line from
// p to q.
float Edge(glm::vec2 p, glm::vec2 q, glm::vec2 r) {
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
}

// Calls f(x, y, w0, w1, w2) for every texel centre strictly inside the triangle.
template <typename F>
void ForTexels(glm::vec2 a, glm::vec2 b, glm::vec2 c, int size, F&& f) {
    // Dividing by the signed area makes the weights positive inside for either winding. A triangle
    // with almost no area is skipped, since it would divide by about zero.
    const float area = Edge(a, b, c);
    if (std::abs(area) < 1e-12f) return;
    const glm::vec2 lo = glm::max(glm::floor(glm::min(a, glm::min(b, c))), glm::vec2(0));
    const glm::vec2 hi =
        glm::min(glm::ceil(glm::max(a, glm::max(b, c))), glm::vec2(static_cast<float>(size - 1)));
    for (int y = static_cast<int>(lo.y); y <= static_cast<int>(hi.y); ++y) {
        for (int x = static_cast<int>(lo.x); x <= static_cast<int>(hi.x); ++x) {
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Each weight comes from the edge opposite its corner, so w0 belongs to a, w1 to b and
            // w2 to c, and they add up to 1.
            const float w0 = Edge(b, c, p) / area, w1 = Edge(c, a, p) / area, w2 = Edge(a, b, p) / area;
            // A centre exactly on an edge shared by two triangles goes to neither; PaintSurface
            // fills such a texel from its neighbours.
            if (w0 > 0 && w1 > 0 && w2 > 0) f(x, y, w0, w1, w2);
        }
    }
}

// Baked ambient occlusion: the share of a few rays over the hemisphere round the normal (cosine
// weighted, turned by a per-texel angle so neighbours sample differently) that leave within `kReach`
// without meeting the object itself or the ground it stands on.
constexpr float kOcclusionReach = 0.45f;
constexpr float kOcclusionStrength = 0.38f;  // how much darker a fully enclosed texel gets

float SkyVisibility(const TriangleTree& tree, float groundY, glm::vec3 p, glm::vec3 n, uint32_t seed) {
    static constexpr glm::vec2 kDisc[6] = {{0.29f, 0.0f},  {-0.14f, 0.5f},  {-0.46f, -0.27f},
                                           {0.61f, 0.35f}, {-0.2f, -0.78f}, {0.05f, 0.9f}};
    // The helper axis must not be nearly parallel to n, or the cross product would shrink to zero
    // and could not be normalised.
    const glm::vec3 side = std::abs(n.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 t = glm::normalize(glm::cross(side, n)), b = glm::cross(n, t);
    // The product wraps at 32 bits on purpose to scramble the seed. Its upper 24 bits divided by
    // 2^24 give a fraction of a full turn.
    const float turn = static_cast<float>((seed * 2654435761u) >> 8) / 16777216.0f * 6.2831853f;
    const float c = std::cos(turn), s = std::sin(turn);
    // Starting slightly off the surface keeps the rays from hitting the triangle they leave.
    const glm::vec3 from = p + n * 0.01f;
    int open = 0;
    for (glm::vec2 d : kDisc) {
        const glm::vec2 r(c * d.x - s * d.y, s * d.x + c * d.y);
        // Lifts the disc point onto the unit hemisphere. Points spread over the disc and lifted
        // this way crowd towards the normal, which gives the cosine weighting.
        const glm::vec3 dir = t * r.x + b * r.y + n * std::sqrt(std::max(0.0f, 1.0f - glm::dot(r, r)));
        const glm::vec3 to = from + dir * kOcclusionReach;
        // The ground is not in the tree, so a ray that ends below it is counted as blocked here.
        if (to.y < groundY || tree.Blocked(from, to)) continue;
        ++open;
    }
    return static_cast<float>(open) / 6.0f;
}

}  // namespace

std::vector<SurfaceTexel> RasteriseSurface(const Packed& packed, int size) {
    const Mesh& mesh = packed.mesh;
    std::vector<SurfaceTexel> texels;
    const float n = static_cast<float>(size);
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t i = mesh.indices[t], j = mesh.indices[t + 1], k = mesh.indices[t + 2];
        // UVs are scaled to texel units first. Where triangles overlap in the layout, a texel is
        // listed more than once, in triangle order, and PaintSurface keeps the last.
        ForTexels(mesh.uvs[i] * n, mesh.uvs[j] * n, mesh.uvs[k] * n, size,
                  [&](int x, int y, float w0, float w1, float w2) {
                      SurfaceTexel texel;
                      texel.x = x;
                      texel.y = y;
                      texel.position =
                          mesh.positions[i] * w0 + mesh.positions[j] * w1 + mesh.positions[k] * w2;
                      // A blend of unit normals is shorter than 1 when they differ, so it is
                      // normalised again.
                      texel.normal =
                          glm::normalize(mesh.normals[i] * w0 + mesh.normals[j] * w1 + mesh.normals[k] * w2);
                      texel.paint = packed.trianglePaint[t / 3];
                      texel.dirt = packed.triangleDirt[t / 3];
                      texels.push_back(texel);
                  });
    }
    return texels;
}

Image PaintSurface(const Packed& packed, const std::vector<PaintSpec>& paints, int size) {
    // Alpha 0 marks a texel as unpainted until the end of this function; the ring growth and the
    // grey fill both rely on it.
    Image image(size, size, glm::vec4(0));
    const TriangleTree tree(packed.mesh);
    float groundY = INFINITY;
    // The object is taken to stand on its lowest vertex.
    for (const glm::vec3& p : packed.mesh.positions) groundY = std::min(groundY, p.y);
    for (const SurfaceTexel& t : RasteriseSurface(packed, size)) {
        // Creases, wheel arches and what sits near the ground see less sky and are baked darker.
        const float sky =
            SkyVisibility(tree, groundY, t.position, t.normal, static_cast<uint32_t>(t.y * size + t.x));
        // With four of six rays open, sky is 0.667 and the shade 1 - 0.38 * 0.333 = 0.87; with
        // none open it is 0.62.
        const float shade = 1.0f - kOcclusionStrength * (1.0f - sky);
        image.At(t.x, t.y) = glm::vec4(PaintColour(paints.at(t.paint), t.position, t.normal) * shade, 1);
    }
    // Grow the islands into the gaps, a texel ring at a time, from their painted neighbours.
    for (int ring = 0; ring < 4; ++ring) {
        // New texels go into a copy while `image` is read. Writing in place would let a texel
        // painted in this pass feed the next one and smear colour along the scan.
        Image grown = image;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (image.At(x, y).a > 0) continue;
                glm::vec4 sum(0);
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < size && ny < size && image.At(nx, ny).a > 0)
                            sum += image.At(nx, ny);
                    }
                }
                // Painted texels have alpha 1, so sum.a is the number of painted neighbours and
                // the division gives their average colour.
                if (sum.a > 0) grown.At(x, y) = glm::vec4(glm::vec3(sum) / sum.a, 1);
            }
        }
        image = std::move(grown);
    }
    // What stays empty is far from every island; a neutral grey keeps the PNG small.
    for (glm::vec4& p : image.pixels) {
        if (p.a == 0) p = glm::vec4(0.5f, 0.5f, 0.5f, 1);
    }
    return image;
}

TriangleTree::TriangleTree(const Mesh& mesh) {
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        a_.push_back(mesh.positions[mesh.indices[t]]);
        b_.push_back(mesh.positions[mesh.indices[t + 1]]);
        c_.push_back(mesh.positions[mesh.indices[t + 2]]);
    }
    order_.resize(a_.size());
    std::iota(order_.begin(), order_.end(), 0u);
    // Leaves are not empty, so n triangles need at most 2n - 1 nodes plus the slot at 0. The array
    // therefore does not move while Build fills it.
    nodes_.reserve(2 * a_.size() + 1);
    nodes_.push_back({});
    // Build puts its root at index 1; copying it to slot 0 lets Blocked start there. The copied
    // child indices stay valid because nodes are not moved.
    if (!order_.empty()) nodes_[0] = nodes_[Build(0, static_cast<uint32_t>(order_.size()), 0)];
}

// Median split along the longest axis of the triangle centres.
uint32_t TriangleTree::Build(uint32_t first, uint32_t count, int depth) {
    Node node{glm::vec3(INFINITY), glm::vec3(-INFINITY), first, count, 0};
    glm::vec3 clo(INFINITY), chi(-INFINITY);
    for (uint32_t i = first; i < first + count; ++i) {
        const uint32_t t = order_[i];
        node.lo = glm::min(node.lo, glm::min(a_[t], glm::min(b_[t], c_[t])));
        node.hi = glm::max(node.hi, glm::max(a_[t], glm::max(b_[t], c_[t])));
        const glm::vec3 centre = (a_[t] + b_[t] + c_[t]) / 3.0f;
        clo = glm::min(clo, centre), chi = glm::max(chi, centre);
    }
    const auto index = static_cast<uint32_t>(nodes_.size());
    nodes_.push_back(node);
    // Small runs are tested directly. The depth limit also bounds the stack that Blocked needs.
    if (count <= 4 || depth > 40) return index;
    const glm::vec3 extent = chi - clo;
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : extent.y >= extent.z ? 1 : 2;
    const uint32_t half = count / 2;
    // Puts the lower half of the centres before the middle without a full sort, so both children
    // are unbroken runs of `order_`. Nine triangles split into 4, a leaf, and 5, which splits
    // again.
    std::nth_element(order_.begin() + first, order_.begin() + first + half, order_.begin() + first + count,
                     [&](uint32_t p, uint32_t q) {
                         // Compares three times the centre, which gives the same order without
                         // dividing.
                         return (a_[p] + b_[p] + c_[p])[axis] < (a_[q] + b_[q] + c_[q])[axis];
                     });
    const uint32_t left = Build(first, half, depth + 1);
    const uint32_t right = Build(first + half, count - half, depth + 1);
    // The node is reached by index, since the recursive calls have added nodes after it. `first`
    // now means a child, so `count` must become 0 with it.
    nodes_[index].first = left;
    nodes_[index].right = right;
    nodes_[index].count = 0;
    return index;
}

// Solves for the crossing point as weights u and v on two edges plus a distance s along the ray.
// `dir` must have length 1 for s to compare with `length`. Triangles are hit from either side.
bool TriangleTree::Hits(glm::vec3 origin, glm::vec3 dir, float length, uint32_t t) const {
    const glm::vec3 e1 = b_[t] - a_[t], e2 = c_[t] - a_[t];
    const glm::vec3 pv = glm::cross(dir, e2);
    const float det = glm::dot(e1, pv);
    // The ray runs parallel to the triangle's plane, or the triangle has no area.
    if (std::abs(det) < 1e-12f) return false;
    const glm::vec3 tv = origin - a_[t];
    const float u = glm::dot(tv, pv) / det;
    if (u < 0 || u > 1) return false;
    const glm::vec3 qv = glm::cross(tv, e1);
    const float v = glm::dot(dir, qv) / det;
    if (v < 0 || u + v > 1) return false;
    const float s = glm::dot(e2, qv) / det;
    // The small margins ignore a triangle that merely touches either end of the segment.
    return s > 1e-4f && s < length - 1e-4f;
}

bool TriangleTree::Blocked(glm::vec3 from, glm::vec3 to) const {
    // With no triangles, slot 0 looks like an inner node whose children are itself, so the walk
    // below must not start.
    if (a_.empty()) return false;
    const glm::vec3 delta = to - from;
    const float length = glm::length(delta);
    // The two end points must differ, because the length divides.
    const glm::vec3 dir = delta / length, inv = 1.0f / dir;
    // An inner node is replaced by two children, so the stack grows by one per level. Build's
    // depth limit keeps it to about 42 entries.
    uint32_t stack[128];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = nodes_[stack[--top]];
        // Slab test against the node's box.
        const glm::vec3 t0 = (node.lo - from) * inv, t1 = (node.hi - from) * inv;
        const glm::vec3 tmin = glm::min(t0, t1), tmax = glm::max(t0, t1);
        // Limiting the interval to 0..length also drops boxes behind the start or past the end.
        const float enter = std::max(std::max(tmin.x, tmin.y), std::max(tmin.z, 0.0f));
        const float leave = std::min(std::min(tmax.x, tmax.y), std::min(tmax.z, length));
        if (enter > leave) continue;
        if (node.count == 0) {
            stack[top++] = node.first;
            stack[top++] = node.right;
            continue;
        }
        for (uint32_t i = node.first; i < node.first + node.count; ++i) {
            // One hit settles the answer, so the nearest one is not looked for.
            if (Hits(from, dir, length, order_[i])) return true;
        }
    }
    return false;
}

NozzleModel NozzlePlaces(const ObjectSpec& def, const Mesh& mesh) {
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const glm::vec3& p : mesh.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
    constexpr float kEye = 1.6f;
    NozzleModel model;
    // Rings round the footprint, the nearest one a step more than a player's radius away.
    for (float margin : {0.6f, 1.6f, 3.0f}) {
        const glm::vec2 a(lo.x - margin, lo.z - margin), b(hi.x + margin, hi.z + margin);
        const float perimeter = 2 * ((b.x - a.x) + (b.y - a.y));
        // About one eye per half metre, and at least 16. A 4 x 2 footprint with margin 0.6 has a
        // perimeter of 16.8 and gets 33.
        const int steps = std::max(16, static_cast<int>(perimeter / 0.5f));
        for (int i = 0; i < steps; ++i) {
            float d = perimeter * static_cast<float>(i) / static_cast<float>(steps);
            glm::vec2 q;
            // The tests below walk the rectangle side by side, and each failed one takes its
            // side's length off d, so their order matters. With w = 5.2 and h = 3.2, d = 7 becomes
            // 1.8 and lands on the second side.
            const float w = b.x - a.x, h = b.y - a.y;
            if (d < w)
                q = {a.x + d, a.y};
            else if ((d -= w) < h)
                q = {b.x, a.y + d};
            else if ((d -= h) < w)
                q = {b.x - d, b.y};
            else
                q = {a.x, b.y - (d - w)};
            // q.y holds z here. A backed object gets no eyes behind it or beside its last 0.4 m.
            if (def.backed && q.y > hi.z - 0.4f) continue;
            model.eyes.push_back({q.x, kEye, q.y});
        }
    }
    if (def.walkOn) {
        // A grid of eyes above the highest point, kept in from the edges. A side of 0.7 or less
        // gives none.
        for (float x = lo.x + 0.4f; x < hi.x - 0.3f; x += 0.6f) {
            for (float z = lo.z + 0.4f; z < hi.z - 0.3f; z += 0.6f) model.eyes.push_back({x, hi.y + kEye, z});
        }
    }
    return model;
}

bool Reachable(const TriangleTree& tree, const NozzleModel& places, glm::vec3 point, glm::vec3 normal) {
    // Where a face meets the ground (a tyre's contact patch) water cannot get in, however long the ray.
    if (point.y < 0.06f && normal.y < -0.3f) return false;
    // Lifted off the face so that its own triangle does not block the ray.
    const glm::vec3 start = point + normal * 0.002f;
    for (const glm::vec3& eye : places.eyes) {
        const glm::vec3 dir = glm::normalize(point - eye);
        const glm::vec3 nozzle = eye + dir * 0.8f + glm::vec3(0, -0.2f, 0);
        const glm::vec3 toNozzle = nozzle - point;
        // Rays that only graze the face (beyond about 80 degrees from its normal) do not count.
        if (glm::dot(toNozzle, normal) <= 0.17f * glm::length(toNozzle)) continue;
        // These cheap tests come before the tree walks: the nozzle must be within 7.5 of the point
        // and at least 0.1 above height 0.
        if (glm::length(toNozzle) > 7.5f || nozzle.y < 0.1f) continue;
        // Both stretches must be free: nozzle to surface for the water, and eye to nozzle so that
        // the gun does not poke through the object. The first eye that passes is enough.
        if (!tree.Blocked(start, nozzle) && !tree.Blocked(eye, nozzle)) return true;
    }
    return false;
}

}  // namespace jw::bake
