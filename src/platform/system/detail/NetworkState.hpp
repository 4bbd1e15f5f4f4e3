// What the system itself says about the network, before any override: on the desktop the network
// interfaces, in a page the browser's own online flag.
#pragma once

#include "platform/system/Application.hpp"

namespace jw::detail {

class NetworkState {
  public:
    static Reachability Ask();
};

}  // namespace jw::detail
