// Prefab files parsed once: a scene that places a prefab fifty times reads its file once, and the
// loaded scene keeps the parsed files for Instantiate. Private to the scene loader.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/base/Result.hpp"

namespace jw {

class PrefabCache {
  public:
    struct Entry {
        std::string file;  // the resolved path, for messages
        nlohmann::json doc;
    };
    // The prefab named `name` ("gun_rig" for prefabs/gun_rig.json), read the first time it is asked for.
    // Errors are written "<file or pointer-less text>" without the asking site.
    Result<const Entry*> Get(const std::string& name);
    size_t FilesRead() const { return filesRead_; }

  private:
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries_;
    size_t filesRead_ = 0;
};

}  // namespace jw
