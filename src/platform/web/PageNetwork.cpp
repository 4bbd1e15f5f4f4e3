// The browser's stand-in for the network interfaces (platform/system/detail/NetworkState.hpp): a page
// cannot list interfaces, but the browser keeps its own online flag, which turns off in flight mode or
// when the phone loses its connection.
#include <emscripten.h>

#include "platform/system/detail/NetworkState.hpp"

namespace jw::detail {

namespace {

EM_JS(int, BrowserOnline, (), { return navigator.onLine ? 1 : 0; });

}  // namespace

Reachability NetworkState::Ask() {
    return BrowserOnline() ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
}

}  // namespace jw::detail
