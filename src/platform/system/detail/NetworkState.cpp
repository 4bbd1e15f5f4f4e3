#include "platform/system/detail/NetworkState.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace jw::detail {

// Reachable through the local network while an interface other than loopback is up and has an
// address; the game only needs to know whether asking the network could work at all.
Reachability NetworkState::Ask() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return Reachability::NotReachable;
    Reachability result = Reachability::NotReachable;
    for (const ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
        const bool up =
            (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK);
        const bool ip =
            i->ifa_addr && (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6);
        if (up && ip) {
            result = Reachability::ViaLocalAreaNetwork;
            break;
        }
    }
    freeifaddrs(list);
    return result;
}

}  // namespace jw::detail
