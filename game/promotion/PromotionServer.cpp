/*
 * Checks the form of a server address without contacting anything. The scheme is cut off first; a
 * bracketed IPv6 address and a plain host name then take separate paths, and both use the same
 * port check. A path or final slash fails because '/' is not accepted in a host or a port.
 */
#include "game/promotion/PromotionServer.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

bool isPort(std::string_view p) {
    // At most five digits also keeps std::stoi in range: 99999 converts and is then refused as
    // above 65535.
    if (p.empty() || p.size() > 5) return false;
    if (!std::all_of(p.begin(), p.end(), [](unsigned char c) { return std::isdigit(c); })) return false;
    const int n = std::stoi(std::string(p));
    return n > 0 && n <= 65535;
}

bool isHostName(std::string_view h) {
    return !h.empty() && std::all_of(h.begin(), h.end(),
                                     [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '-'; });
}

} // namespace

bool isServerBase(std::string_view text) {
    std::string_view rest;
    if (text.starts_with("https://"))
        rest = text.substr(8);
    else if (text.starts_with("http://"))
        rest = text.substr(7);
    else
        return false;
    std::string_view host = rest, port;
    bool hasPort = false;
    if (rest.starts_with('[')) { // an IPv6 address: [::1] or [::1]:8443
        const size_t close = rest.find(']');
        // A closing bracket at index 1 means empty brackets, which are refused.
        if (close == std::string_view::npos || close < 2) return false;
        const std::string_view inside = rest.substr(1, close - 1);
        if (!std::all_of(inside.begin(), inside.end(),
                         [](unsigned char c) { return std::isxdigit(c) || c == ':' || c == '.'; }))
            return false;
        const std::string_view after = rest.substr(close + 1);
        if (after.empty()) return true;
        if (after[0] != ':') return false;
        return isPort(after.substr(1));
    }
    if (const size_t colon = rest.find(':'); colon != std::string_view::npos) {
        host = rest.substr(0, colon);
        port = rest.substr(colon + 1);
        // Remembered apart from the port text, so that "host:" with nothing after the colon is
        // refused.
        hasPort = true;
    }
    return isHostName(host) && (!hasPort || isPort(port));
}
