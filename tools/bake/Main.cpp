// jetwash_bake <outdir>: writes every procedural asset, then the manifest, into the output folder.
// The output depends on nothing but this program, so two runs give byte-identical files.
#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>
#include <thread>

#include "Bake.hpp"

namespace fs = std::filesystem;
using namespace jw::bake;

namespace {

bool SameContent(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code error;
    if (fs::file_size(path, error) != bytes.size() || error) return false;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return old == bytes;
}

// Leaves files that already hold the right bytes untouched, so their times only change with their content.
bool Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    if (SameContent(path, bytes)) return true;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error) {
        fmt::print(stderr, "jetwash_bake: cannot create {}: {}\n", path.parent_path().string(),
                   error.message());
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        fmt::print(stderr, "jetwash_bake: cannot write {}: {}\n", path.string(), std::strerror(errno));
        return false;
    }
    return true;
}

// Runs every job on a few threads. Each result goes to its job's own slot, so the output and its order
// are the same however the jobs are scheduled. The object jobs are the slowest, so they go first.
std::vector<Asset> BakeAll() {
    std::vector<MultiJob> jobs = ObjectJobs();
    for (auto group : {TextureJobs, MeshJobs, SoundJobs, SpriteJobs, PlaceJobs}) {
        for (Job& job : group()) jobs.push_back([job = std::move(job)] { return std::vector<Asset>{job()}; });
    }
    std::vector<std::vector<Asset>> results(jobs.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) results[i] = jobs[i]();
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& thread : pool) thread.join();
    std::vector<Asset> assets;
    for (std::vector<Asset>& result : results) {
        for (Asset& asset : result) assets.push_back(std::move(asset));
    }
    return assets;
}

// Removes files an earlier bake wrote that this one no longer makes (a sound that changed format, say),
// so the folder holds what the manifest lists and the browser build packs nothing stale. Only the
// folders the baker writes into are swept: others (the generated scenes) belong to other tools.
bool RemoveStale(const fs::path& outdir, const std::vector<Asset>& assets) {
    std::set<fs::path> made, folders;
    for (const Asset& asset : assets) {
        const fs::path path(asset.path);
        made.insert(outdir / path);
        if (path.has_parent_path()) folders.insert(outdir / *path.begin());
    }
    std::error_code error;
    std::vector<fs::path> stale;
    for (const fs::path& folder : folders) {
        for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::end(it);
             it.increment(error)) {
            if (it->is_regular_file() && !made.count(it->path())) stale.push_back(it->path());
        }
        if (error) break;
    }
    for (const fs::path& path : stale) {
        if (error || !fs::remove(path, error)) break;
        fmt::print("jetwash_bake: removed {}, which it no longer makes\n", path.string());
    }
    if (error) {
        fmt::print(stderr, "jetwash_bake: cannot clear old files from {}: {}\n", outdir.string(),
                   error.message());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        fmt::print(stderr, "usage: jetwash_bake <output folder>\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const fs::path outdir(argv[1]);
    std::vector<Asset> assets = BakeAll();
    size_t total = 0;
    for (const Asset& asset : assets) {
        if (!Write(outdir / asset.path, asset.bytes)) return 1;
        total += asset.bytes.size();
    }
    if (!Write(outdir / "manifest.json", EncodeManifest(assets))) return 1;
    if (!RemoveStale(outdir, assets)) return 1;
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    fmt::print("jetwash_bake: {} files, {} KiB, in {} ms\n", assets.size(), total / 1024, ms.count());
    return 0;
}
