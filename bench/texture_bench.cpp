// The cost of cleaning a dirt mask: a round brush stamped into a 1024 square mask the way the washer
// gun does it many times a second (read each texel, lower its green, write it back), then the Apply
// and the renderer's TakeUploads that follow each stamp.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "platform/render/Texture.hpp"

namespace {

constexpr int kMaskSide = 1024;

void Stamp(jw::Texture& mask, int cx, int cy, int radius) {
    for (int y = std::max(cy - radius, 0); y < std::min(cy + radius, mask.Height()); ++y)
        for (int x = std::max(cx - radius, 0); x < std::min(cx + radius, mask.Width()); ++x) {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius) continue;
            jw::Color c = mask.GetPixel(x, y);
            c.g = std::max(c.g - 0.25f, 0.0f);
            mask.SetPixel(x, y, c);
        }
}

// Per stamp, by brush radius in texels.
void BM_StampThroughPixels(benchmark::State& state) {
    jw::Texture mask(kMaskSide, kMaskSide, "bench mask");
    mask.SetPixels(std::vector<jw::Color>(kMaskSide * kMaskSide, jw::Color{0, 1, 0, 1}));
    (void)mask.TakeUploads();
    const int radius = static_cast<int>(state.range(0));
    int step = 0;
    for (auto _ : state) {
        Stamp(mask, 100 + (step * 7) % 800, 100 + (step * 13) % 800, radius);
        mask.Apply();
        benchmark::DoNotOptimize(mask.TakeUploads());
        ++step;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StampThroughPixels)->Arg(8)->Arg(32)->Arg(64);

// The same stamp written straight into the bytes, for comparison.
void BM_StampThroughBytes(benchmark::State& state) {
    jw::Texture mask(kMaskSide, kMaskSide, "bench mask");
    (void)mask.TakeUploads();
    const int radius = static_cast<int>(state.range(0));
    int step = 0;
    for (auto _ : state) {
        const int cx = 100 + (step * 7) % 800, cy = 100 + (step * 13) % 800;
        std::vector<uint8_t>& bytes = mask.MutableBytes();
        for (int y = cy - radius; y < cy + radius; ++y)
            for (int x = cx - radius; x < cx + radius; ++x) {
                uint8_t& g = bytes[(static_cast<size_t>(y) * kMaskSide + x) * 4 + 1];
                g = static_cast<uint8_t>(std::max(g - 64, 0));
            }
        mask.MarkDirty({cx - radius, cy - radius, 2 * radius, 2 * radius});
        mask.Apply();
        benchmark::DoNotOptimize(mask.TakeUploads());
        ++step;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StampThroughBytes)->Arg(8)->Arg(32)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
