#pragma once
// The machine's network interfaces, and what they say about reachability.
#include "engine/device/Device.h"

#include <string>
#include <vector>

namespace engine {

struct NetworkInterface {
    std::string name;
    bool up = false; // administratively up and running
    bool loopback = false;
    bool hasRoutableAddress = false; // an IPv4 address, or an IPv6 one that is not link-local
};

std::vector<NetworkInterface> networkInterfaces();
// Reachable when an interface other than loopback is up with a routable address; mobile-data
// interfaces (wwan, rmnet, ppp) count as the carrier's network.
NetworkReachability reachabilityOf(const std::vector<NetworkInterface>& interfaces);

} // namespace engine
