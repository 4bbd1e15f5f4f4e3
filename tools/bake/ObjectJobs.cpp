// Baking the washable objects and the props: for each, its mesh, its clean texture and materials and,
// for the washable ones, a dirt mask per kind of dirt and variant. One job makes all of an object's
// files, since they share its layout and the reach test.
#include <fmt/core.h>

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "Bake.hpp"
#include "DirtPatterns.hpp"

namespace jw::bake {
namespace {

// One texel density for every washable object, so a brush of a given size in texels covers the same
// area of surface on all of them. The gap between islands is wider than the largest brush's radius, so a
// stamp on one face never reaches into another face's texels.
constexpr float kTexelsPerMetre = 64;
constexpr float kGapTexels = 12;
constexpr int kMinMask = 64, kMaxMask = 1024;
constexpr float kPropTexelsPerMetre = 40;

Asset JsonAsset(const std::string& path, const nlohmann::ordered_json& json) {
    const std::string text = json.dump(1) + "\n";
    return {path, "material", {text.begin(), text.end()}, {}};
}

nlohmann::ordered_json CleanMaterial(const std::string& texture) {
    return {{"shader", "standard"},
            {"colors", {{"_Color", {1, 1, 1, 1}}, {"_EmissionColor", {0, 0, 0, 1}}}},
            {"textures", {{"_MainTex", texture}}}};
}

nlohmann::ordered_json DirtyMaterial(const std::string& clean, const DirtKind& kind,
                                     const std::string& mask) {
    return {{"shader", "dirty_surface"},
            {"colors",
             {{"_Color", {1, 1, 1, 1}},
              {"_remainingDirtGlowColor", {1, 0.8, 0.2, 1}},
              // The level's glow hint scales this; a dirty surface keeps it faint.
              {"_EmissionColor", {0.05, 0.04, 0.02, 1}}}},
            {"floats", {{"_remainingDirtGlowAmount", 0}}},
            {"textures", {{"_MainTex", clean}, {"_DirtTex", kind.albedo}, {"_DirtMask", mask}}}};
}

// Which surface texels a gun can reach, in RasteriseSurface's order.
std::vector<bool> ReachableTexels(const ObjectSpec& def, const Packed& packed,
                                  const std::vector<SurfaceTexel>& texels) {
    const TriangleTree tree(packed.mesh);
    const NozzleModel places = NozzlePlaces(def, packed.mesh);
    std::vector<bool> reach;
    reach.reserve(texels.size());
    for (const SurfaceTexel& t : texels) reach.push_back(Reachable(tree, places, t.position, t.normal));
    return reach;
}

// What all of a washable object's files are made from, worked out once by whichever of its jobs runs first.
struct Washable {
    ObjectSpec def;
    int size = 0;
    Packed packed;
    std::vector<SurfaceTexel> texels;
    std::vector<bool> reach;
    float height = 0;
};

class SharedWashable {
  public:
    explicit SharedWashable(ObjectMaker make) : make_(std::move(make)) {}
    const Washable& Get() {
        std::call_once(once_, [this] {
            Washable& w = value_;
            w.def = make_();
            w.packed = w.def.solids.PackForDensity(kTexelsPerMetre, kGapTexels, kMinMask, kMaxMask, w.size);
            w.texels = RasteriseSurface(w.packed, w.size);
            w.reach = ReachableTexels(w.def, w.packed, w.texels);
            float lo = INFINITY, hi = -INFINITY;
            for (const glm::vec3& p : w.packed.mesh.positions) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
            w.height = hi - lo;
        });
        return value_;
    }

  private:
    ObjectMaker make_;
    std::once_flag once_;
    Washable value_;
};

std::string CleanTexture(const Washable& w) {
    return "textures/objects/" + w.def.name + "_clean.png";
}

std::string MaskPath(const Washable& w, const DirtKind& kind, int variant) {
    return fmt::format("textures/objects/{}_{}{}.png", w.def.name, kind.name, variant);
}

std::vector<Asset> MeshAndMaterials(const Washable& w) {
    std::vector<Asset> assets;
    Asset mesh = MeshAsset(w.def.name, w.packed.mesh);
    mesh.facts["maskSize"] = {static_cast<float>(w.size)};
    assets.push_back(std::move(mesh));
    assets.push_back(
        JsonAsset("materials/objects/" + w.def.name + "_clean.json", CleanMaterial(CleanTexture(w))));
    for (const DirtKind& kind : kDirtKinds) {
        assets.push_back(JsonAsset(fmt::format("materials/objects/{}_{}.json", w.def.name, kind.name),
                                   DirtyMaterial(CleanTexture(w), kind, MaskPath(w, kind, 1))));
    }
    return assets;
}

// Dirt only where its kind settles, on parts that take dirt, and where a gun can reach.
Asset DirtMask(const Washable& w, const DirtKind& kind, int variant) {
    Image mask(w.size, w.size, glm::vec4(0, 0, 0, 1));
    float dirty = 0;
    for (size_t i = 0; i < w.texels.size(); ++i) {
        const SurfaceTexel& t = w.texels[i];
        if (!w.reach[i] || !t.dirt) continue;
        if (!Settles(kind.dirt, variant, t, w.def.paints.at(t.paint).finish, w.height)) continue;
        mask.At(t.x, t.y) = {0, 1, 0, 1};
        ++dirty;
    }
    Asset asset = PngAsset(MaskPath(w, kind, variant), "mask", mask);
    asset.facts["dirtTexels"] = {dirty};
    return asset;
}

std::vector<Asset> BakeProp(const ObjectSpec& def) {
    int size = 0;
    const Packed packed = def.solids.PackForDensity(kPropTexelsPerMetre, 4, 32, kMaxMask, size);
    const std::string texture = "textures/props/" + def.name + ".png";
    return {MeshAsset(def.name, packed.mesh),
            PngAsset(texture, "texture", PaintSurface(packed, def.paints, size)),
            JsonAsset("materials/props/" + def.name + ".json", CleanMaterial(texture))};
}

}  // namespace

std::vector<MultiJob> ObjectJobs() {
    std::vector<MultiJob> jobs;
    std::vector<std::shared_ptr<SharedWashable>> objects;
    for (auto group : {VehicleObjects, FixtureObjects}) {
        for (ObjectMaker& make : group()) objects.push_back(std::make_shared<SharedWashable>(make));
    }
    // Each picture is its own job, so one object's slow PNG encoding runs on many threads; the layouts
    // come first, one job per object, so no thread waits for another's.
    for (const auto& shared : objects) jobs.push_back([shared] { return MeshAndMaterials(shared->Get()); });
    for (const auto& shared : objects) {
        jobs.push_back([shared] {
            const Washable& w = shared->Get();
            // Half as fine again as the mask: enough for panel edges and grain at a player's distance.
            const int size = std::min((w.size * 3 / 2 + 7) / 8 * 8, kMaxMask);
            return std::vector<Asset>{
                PngAsset(CleanTexture(w), "texture", PaintSurface(w.packed, w.def.paints, size))};
        });
    }
    for (const auto& shared : objects) {
        for (const DirtKind& kind : kDirtKinds) {
            for (int variant = 1; variant <= kDirtVariants; ++variant) {
                jobs.push_back([shared, kind, variant] {
                    return std::vector<Asset>{DirtMask(shared->Get(), kind, variant)};
                });
            }
        }
    }
    for (ObjectMaker& make : PropObjects()) jobs.push_back([make] { return BakeProp(make()); });
    return jobs;
}

}  // namespace jw::bake
