// The asset library: loads assets by name once and shares them. Names are relative paths inside the
// asset folders (see AssetPaths); a bad or missing asset is an error naming the file and the reason.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Result.hpp"

namespace jw {

class Mesh;
class Texture;
class AudioClip;
class Material;

class AssetLibrary {
  public:
    static AssetLibrary& Main();

    Result<std::shared_ptr<Mesh>> LoadMesh(std::string_view name);
    Result<std::shared_ptr<Texture>> LoadTexture(std::string_view name);
    Result<std::shared_ptr<AudioClip>> LoadAudio(std::string_view name);
    // "materials/dirty_car.json", or just "dirty_car" for the same file.
    Result<std::shared_ptr<Material>> LoadMaterial(std::string_view name);
    // Drops every cached asset (between tests).
    void Clear();

  private:
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> audio_;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
};

}  // namespace jw
