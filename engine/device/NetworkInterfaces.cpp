/*
 * Reduces a list of interfaces to one answer: the first usable interface that is not mobile
 * settles it, a usable mobile one is only remembered, and an empty list means NotReachable.
 */
#include "engine/device/NetworkInterfaces.h"

namespace engine {

NetworkReachability reachabilityOf(const std::vector<NetworkInterface>& interfaces) {
    bool carrier = false;
    for (const auto& i : interfaces) {
        if (!i.up || i.loopback || !i.hasRoutableAddress) continue;
        const bool mobile =
            i.name.starts_with("wwan") || i.name.starts_with("rmnet") || i.name.starts_with("ppp");
        // Returning here lets eth0 win even when wwan0 came first.
        if (!mobile) return NetworkReachability::ReachableViaLocalAreaNetwork;
        carrier = true;
    }
    return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

} // namespace engine
