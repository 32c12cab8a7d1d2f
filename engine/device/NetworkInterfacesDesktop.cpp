/*
 * Lists the machine's interfaces through getifaddrs, which gives a node per address, so one
 * interface can appear several times. The nodes are merged by name in a map, and the result comes
 * out in name order. A failed call gives an empty list, which reachabilityOf reads as
 * NotReachable.
 */
#include "engine/device/NetworkInterfaces.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <map>

namespace engine {

std::vector<NetworkInterface> networkInterfaces() {
    std::map<std::string, NetworkInterface> byName;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return {};
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        auto& entry = byName[a->ifa_name];
        entry.name = a->ifa_name;
        entry.up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
        entry.loopback = a->ifa_flags & IFF_LOOPBACK;
        // A node may carry no address; its flags still count, and a routable address found on
        // another node is kept.
        if (!a->ifa_addr) continue;
        if (a->ifa_addr->sa_family == AF_INET) entry.hasRoutableAddress = true;
        if (a->ifa_addr->sa_family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
            if (!IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr))
                entry.hasRoutableAddress = true;
        }
    }
    ::freeifaddrs(list);
    std::vector<NetworkInterface> out;
    for (auto& [name, entry] : byName)
        out.push_back(entry);
    return out;
}

} // namespace engine
