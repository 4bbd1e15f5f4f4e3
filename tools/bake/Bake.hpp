// The four groups of baked content, as one job per file. Every job is fully determined by its code and
// fixed seeds and shares nothing with the others, so jobs can run in any order, or at the same time.
#pragma once

#include <functional>
#include <vector>

#include "Writers.hpp"

namespace jw::bake {

using Job = std::function<Asset()>;
// Makes several files that share their work (an object's mesh, textures, masks and materials).
using MultiJob = std::function<std::vector<Asset>()>;

std::vector<Job> TextureJobs();
std::vector<Job> MeshJobs();
std::vector<Job> SoundJobs();
std::vector<Job> SpriteJobs();
std::vector<Job> PlaceJobs();
std::vector<MultiJob> ObjectJobs();

// Shared by the groups.
Asset PngAsset(const std::string& path, const std::string& kind, const Image& image);
Asset GlbAsset(const std::string& name, const Mesh& mesh);
// A mesh with its bounds and triangle count for the manifest.
Asset MeshAsset(const std::string& name, const Mesh& mesh);

// The washer guns live in their own file; each comes with its nozzle tip.
struct Gun {
    Mesh mesh;
    glm::vec3 nozzle;
};
constexpr int kGunCount = 5;
Gun MakeGun(int index);

}  // namespace jw::bake
