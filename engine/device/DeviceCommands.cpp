// Automation driver commands for the device services.
#include "engine/automation/Driver.h"
#include "engine/device/Device.h"

#include <algorithm>

namespace engine {

namespace {

using nlohmann::json;

// Reading does not clear the list, so a repeated call returns the earlier addresses again.
json cmdUrls(Runtime&, const json&) {
    return {{"urls", Device::openedUrls()}};
}

// Each known member present in the request is checked and applied in turn, then the resulting
// settings are returned, so an empty request is a plain query. A DriverError ends the command at
// the first bad member, with the ones handled before it already applied.
json cmdDevice(Runtime&, const json& r) {
    if (r.contains("platform")) {
        auto p = Device::parsePlatform(stringMember(r, "platform"));
        if (!p) throw DriverError("platform must be android, ios or desktop");
        Device::setPlatform(*p);
    }
    if (r.contains("orientation")) {
        // Starts empty, and "auto" leaves it so; passing the empty choice on removes a forced
        // orientation.
        std::optional<ScreenOrientation> o;
        if (!Device::parseOrientation(stringMember(r, "orientation"), o))
            throw DriverError(
                "orientation must be portrait, portraitUpsideDown, landscapeLeft, landscapeRight, "
                "landscape or auto");
        Device::setOrientation(o);
    }
    if (r.contains("reachability")) {
        std::optional<NetworkReachability> n;
        if (!Device::parseReachability(stringMember(r, "reachability"), n))
            throw DriverError("reachability must be none, carrier, wifi or auto");
        Device::setReachability(n);
    }
    if (r.contains("appId")) Device::setApplicationIdentifier(stringMember(r, "appId"));
    if (r.contains("safeArea")) {
        const json& a = r["safeArea"];
        // The range is checked as long long, so the int conversions below can't overflow; 1.5
        // fails because it is not an integer.
        if (!a.is_array() || a.size() != 4 || !std::all_of(a.begin(), a.end(), [](const json& v) {
                return v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 100000;
            }))
            throw DriverError("safeArea must be [left, top, right, bottom] in whole pixels, none negative");
        Device::setSafeAreaInsets({a[0].get<int>(), a[1].get<int>(), a[2].get<int>(), a[3].get<int>()});
    }
    // Read back after the changes. The reply's safeArea repeats the insets as chosen, while
    // safeRect is cut to the screen: a left inset of 5000 on a width of 1280 comes back as 5000,
    // with x 1279 and width 1.
    const SafeAreaInsets in = Device::safeAreaInsets();
    const SafeArea area = Device::safeArea();
    return {{"platform", Device::name(Device::platform())},
            {"orientation", Device::name(Device::orientation())},
            {"reachability", Device::name(Device::reachability())},
            {"appId", Device::applicationIdentifier()},
            {"safeArea", {in.left, in.top, in.right, in.bottom}},
            {"safeRect", {{"x", area.x}, {"y", area.y}, {"width", area.width}, {"height", area.height}}}};
}

} // namespace

GSA_DRIVER_COMMAND("urls", cmdUrls);
GSA_DRIVER_COMMAND("device", cmdDevice);

} // namespace engine
