#include "platform/web/PackedAssets.hpp"

#include "platform/base/AssetPaths.hpp"

namespace jw::web {

void UsePackedAssets() {
    // The folders the build packs the hand-written and the baked assets under (see CMakeLists.txt).
    AssetPaths::SetRoots(JETWASH_PACKED_ASSETS, JETWASH_PACKED_BAKED);
}

}  // namespace jw::web
