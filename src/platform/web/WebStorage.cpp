/*
 * Hands each end-of-frame call to the page's script, and does nothing when the page has no
 * jetwashStorage.
 */
#include "platform/web/WebStorage.hpp"

#include <emscripten.h>

namespace jw::WebStorage {

namespace {
EM_JS(void, PageStorageFrameEnded, (), {
    if (Module.jetwashStorage) Module.jetwashStorage.frameEnded();
});
}  // namespace

void SyncIfChanged() {
    PageStorageFrameEnded();
}

}  // namespace jw::WebStorage
