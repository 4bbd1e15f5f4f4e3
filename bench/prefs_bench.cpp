// The cost of the preferences store's operations on this disk. Every SetInt is one durable commit
// (WAL, synchronous=FULL: one fsync of the -wal), so it is bounded by the disk's flush latency.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/log/Log.hpp"
#include "platform/prefs/SqlitePreferencesStore.hpp"

namespace {

namespace fs = std::filesystem;

// Measures writes, reads, flushes and opening of the SQLite preferences store, each benchmark in a
// temporary directory of its own. BenchDir is declared before the store in each function, so the
// store closes first and the directory is removed after it. OpenStore marks the run as skipped and
// returns null when opening fails, and callers must then return before touching the store.
class BenchDir {
  public:
    BenchDir() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string. If it
        // fails, path_ stays empty.
        std::string pattern = (fs::temp_directory_path() / "jetwash-prefs-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~BenchDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

std::unique_ptr<jw::SqlitePreferencesStore> OpenStore(const fs::path& dir, benchmark::State& state) {
    jw::Log::SetStandardError(false);
    auto store = jw::SqlitePreferencesStore::Open(dir);
    if (!store) {
        state.SkipWithError(store.error().c_str());
        return nullptr;
    }
    return std::move(store).value();
}

void BM_SetIntSameKey(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenStore(dir.path(), state);
    if (!store) return;
    int32_t i = 0;
    for (auto _ : state) store->SetInt("coins", i++);
}
BENCHMARK(BM_SetIntSameKey)->Unit(benchmark::kMicrosecond);

void BM_SetIntNewKeys(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenStore(dir.path(), state);
    if (!store) return;
    int32_t i = 0;
    // The comma operator finishes the SetInt before i goes up, so key and value use the same
    // number. Formatting the key is timed too.
    for (auto _ : state) store->SetInt(fmt::format("level_{}_best", i), i), ++i;
}
BENCHMARK(BM_SetIntNewKeys)->Unit(benchmark::kMicrosecond);

void BM_SetFloat(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenStore(dir.path(), state);
    if (!store) return;
    float f = 0.0f;
    // Steps of 0.25 are exact in a float up to 4194304, so each write differs from the last for
    // some 16 million iterations.
    for (auto _ : state) store->SetFloat("volume", f += 0.25f);
}
BENCHMARK(BM_SetFloat)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenStore(dir.path(), state);
    if (!store) return;
    // Filled before the loop, so the read looks up one key among 200.
    for (int i = 0; i < 200; ++i) store->SetInt(fmt::format("level_{}_best", i), i);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("level_100_best"));
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

void BM_FlushAfterOneWrite(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenStore(dir.path(), state);
    if (!store) return;
    int32_t i = 0;
    for (auto _ : state) {
        // The write is timed along with the flush; BM_SetIntSameKey shows the write's own part.
        store->SetInt("coins", i++);
        store->Flush();
    }
}
BENCHMARK(BM_FlushAfterOneWrite)->Unit(benchmark::kMicrosecond);

// A start: checks, checkpoint and backup, with 200 saved values.
void BM_OpenAndClose(benchmark::State& state) {
    BenchDir dir;
    {
        // The inner scope closes this store before the loop opens the same directory again.
        auto store = OpenStore(dir.path(), state);
        if (!store) return;
        for (int i = 0; i < 200; ++i) store->SetInt(fmt::format("level_{}_best", i), i);
    }
    // The returned store is a temporary that dies at the end of the statement, so every iteration
    // times a close as well as an open.
    for (auto _ : state) benchmark::DoNotOptimize(OpenStore(dir.path(), state));
}
BENCHMARK(BM_OpenAndClose)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
