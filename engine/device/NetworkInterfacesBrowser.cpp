#include "engine/device/NetworkInterfaces.h"

#include <emscripten.h>

namespace engine {

namespace {

EM_JS(int, browserOnline, (), { return (typeof navigator === "undefined" || navigator.onLine !== false) ? 1 : 0; });

} // namespace

// The page cannot list the device's interfaces; the browser's online state stands for them as one
// local-network interface, up while the browser says it is online.
std::vector<NetworkInterface> networkInterfaces() {
    const bool online = browserOnline() != 0;
    return {NetworkInterface{.name = "browser", .up = online, .loopback = false, .hasRoutableAddress = online}};
}

} // namespace engine
