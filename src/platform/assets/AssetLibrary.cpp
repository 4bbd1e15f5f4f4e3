/*
 * Turns asset names into shared objects, with one map per asset type. Apart from LoadMaterial,
 * each loader hands Cached a lambda that resolves the name, runs the reader for that format,
 * checks the arrays against each other and moves them into the engine object. Cached runs that
 * lambda only on a miss, so the checks cost nothing on later calls. The maps are used without a
 * lock, so calls must not overlap between threads.
 */
#include "platform/assets/AssetLibrary.hpp"

#include <fmt/format.h>

#include "platform/assets/ImageFile.hpp"
#include "platform/assets/MeshFile.hpp"
#include "platform/assets/OggFile.hpp"
#include "platform/assets/WavFile.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/base/AssetPaths.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MaterialFile.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/Texture.hpp"

namespace jw {

namespace {

// The readers name the file they failed on; the asset name is added only when they did not.
Error Named(std::string_view name, const std::string& problem) {
    if (problem.find(name) != std::string::npos) return Error{problem};
    return Error{fmt::format("{}: {}", name, problem)};
}

// Looks a name up in a cache, or loads, checks and keeps it. Failures are not kept: a fixed file loads
// on the next try.
template <typename T, typename Load>
Result<std::shared_ptr<T>> Cached(std::map<std::string, std::shared_ptr<T>, std::less<>>& cache,
                                  std::string_view name, Load load) {
    // The key is the name exactly as spelled. The transparent std::less<> lets find take the
    // string_view, so a hit builds no string.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    Result<std::shared_ptr<T>> loaded = load();
    if (loaded) cache.emplace(std::string(name), loaded.value());
    return loaded;
}

// Guarantees that each index reaches a position, a normal and a uv. With 4 vertices the indices
// may be 0 to 3; 6 indices pass as two triangles, 7 are refused. A mesh with no vertices and no
// indices passes.
Status CheckMesh(const MeshData& d) {
    const size_t n = d.positions.size();
    if (d.normals.size() != n || d.uvs.size() != n)
        return Error{fmt::format("{} positions, {} normals and {} uvs do not match", n, d.normals.size(),
                                 d.uvs.size())};
    if (d.indices.size() % 3 != 0)
        return Error{fmt::format("{} indices are not whole triangles", d.indices.size())};
    for (const uint32_t i : d.indices)
        if (i >= n) return Error{fmt::format("index {} is past the {} vertices", i, n)};
    return {};
}

}  // namespace

AssetLibrary& AssetLibrary::Main() {
    static AssetLibrary library;
    return library;
}

Result<std::shared_ptr<Mesh>> AssetLibrary::LoadMesh(std::string_view name) {
    return Cached(meshes_, name, [name]() -> Result<std::shared_ptr<Mesh>> {
        JW_TRY(path, AssetPaths::Resolve(name));
        auto data = ReadGlb(path);
        if (!data) return Named(name, data.error());
        // Must come before the moves below, which empty the arrays it reads.
        if (Status s = CheckMesh(data.value()); !s) return Named(name, s.error());
        auto mesh = std::make_shared<Mesh>();
        mesh->name = std::string(name);
        mesh->positions = std::move(data->positions);
        mesh->normals = std::move(data->normals);
        mesh->uvs = std::move(data->uvs);
        mesh->indices = std::move(data->indices);
        return mesh;
    });
}

Result<std::shared_ptr<Texture>> AssetLibrary::LoadTexture(std::string_view name) {
    return Cached(textures_, name, [name]() -> Result<std::shared_ptr<Texture>> {
        JW_TRY(path, AssetPaths::Resolve(name));
        auto image = ReadPng(path);
        if (!image) return Named(name, image.error());
        // Four bytes per pixel, so 2x3 needs 24. A negative side would turn into a huge number
        // here, but the sign tests in the condition refuse it first.
        const size_t expected = static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4;
        if (image->width <= 0 || image->height <= 0 || image->rgba.size() != expected)
            return Named(name, fmt::format("{}x{} pixels came with {} bytes", image->width, image->height,
                                           image->rgba.size()));
        auto texture = std::make_shared<Texture>(image->width, image->height, std::string(name));
        texture->MutableBytes() = std::move(image->rgba);
        return texture;
    });
}

Result<std::shared_ptr<AudioClip>> AssetLibrary::LoadAudio(std::string_view name) {
    return Cached(audio_, name, [name]() -> Result<std::shared_ptr<AudioClip>> {
        JW_TRY(path, AssetPaths::Resolve(name));
        // The match is case-sensitive: any name that does not end in exactly ".ogg" goes to the
        // WAV reader.
        auto sound = name.ends_with(".ogg") ? ReadOgg(path) : ReadWav(path);
        if (!sound) return Named(name, sound.error());
        // Channels are tested before the remainder is taken, which keeps a zero from becoming a
        // division by zero. In stereo, 6 samples are 3 frames and 7 are refused.
        if (sound->sampleRate <= 0 || sound->channels <= 0 || sound->samples.size() % sound->channels != 0)
            return Named(name, fmt::format("{} samples at {} Hz in {} channels do not make whole frames",
                                           sound->samples.size(), sound->sampleRate, sound->channels));
        return std::make_shared<AudioClip>(std::string(name), sound->sampleRate, sound->channels,
                                           std::move(sound->samples));
    });
}

Result<std::shared_ptr<Material>> AssetLibrary::LoadMaterial(std::string_view name) {
    JW_TRY_STATUS(AssetPaths::CheckName(name));
    // A bare name is short for its file, and both share one cache entry.
    const bool bare = name.find('/') == std::string_view::npos && !name.ends_with(".json");
    // "dirty_car" becomes "materials/dirty_car.json", while "dirty_car.json" is not bare and stays
    // as it is, without the folder.
    const std::string full = bare ? fmt::format("materials/{}.json", name) : std::string(name);
    return Cached(materials_, full, [&full] { return MaterialFile::Load(full); });
}

// Assets still held elsewhere live on through their shared_ptr; the next load of the same name
// reads the file again and gives a separate object.
void AssetLibrary::Clear() {
    meshes_.clear();
    textures_.clear();
    audio_.clear();
    materials_.clear();
}

}  // namespace jw
