// Seeded randomness and tileable value noise: the baker's only source of variation, so its output never
// depends on the machine, the clock or the order in which assets are made.
#pragma once

#include <cmath>
#include <cstdint>

namespace jw::bake {

// SplitMix64: tiny, fast and defined bit for bit, unlike the standard distributions whose output may differ
// between library versions.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    float Uniform() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    int Int(int lo, int hiInclusive) {
        return lo + static_cast<int>(Next() % static_cast<uint64_t>(hiInclusive - lo + 1));
    }

  private:
    uint64_t state_;
};

inline uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h =
        seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// A lattice value in [0, 1]; coordinates wrap at the periods so noise built on it tiles.
inline float Lattice(int x, int y, int periodX, int periodY, uint32_t seed) {
    const int px = ((x % periodX) + periodX) % periodX;
    const int py = ((y % periodY) + periodY) % periodY;
    return static_cast<float>(Hash(px, py, seed) >> 8) * (1.0f / 16777215.0f);
}
inline float Lattice(int x, int y, int period, uint32_t seed) {
    return Lattice(x, y, period, period, seed);
}

// Smooth value noise in [0, 1] at lattice coordinates (x, y), repeating every `periodX` by `periodY` cells.
inline float ValueNoise(float x, float y, int periodX, int periodY, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    const float sx = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
    const float sy = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
    const float a = Lattice(ix, iy, periodX, periodY, seed), b = Lattice(ix + 1, iy, periodX, periodY, seed);
    const float c = Lattice(ix, iy + 1, periodX, periodY, seed);
    const float d = Lattice(ix + 1, iy + 1, periodX, periodY, seed);
    const float top = a + (b - a) * sx, bottom = c + (d - c) * sx;
    return top + (bottom - top) * sy;
}

// Fractal value noise over texture coordinates in [0, 1): `cellsU` by `cellsV` lattice cells across the
// first octave, doubling each octave, so the result tiles over the unit square. Uneven cell counts
// stretch the features (brushed metal, drips). Roughly in [0, 1], centred on 0.5.
inline float Fbm(float u, float v, int cellsU, int cellsV, int octaves, uint32_t seed, float gain = 0.5f) {
    float sum = 0, amplitude = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * ValueNoise(u * static_cast<float>(cellsU), v * static_cast<float>(cellsV), cellsU,
                                      cellsV, seed + static_cast<uint32_t>(i) * 7919u);
        total += amplitude;
        amplitude *= gain;
        cellsU *= 2;
        cellsV *= 2;
    }
    return sum / total;
}
inline float Fbm(float u, float v, int cells, int octaves, uint32_t seed) {
    return Fbm(u, v, cells, cells, octaves, seed);
}

}  // namespace jw::bake
