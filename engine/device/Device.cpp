/*
 * Keeps one set of device settings for the whole process and answers every Device query from it.
 * Starting a runtime builds DeviceServices, which resets the settings and then applies the command
 * line's flags; the setters change the same settings afterwards. Orientation and reachability are
 * worked out at the time of the call unless a choice is forced. Opening an address records it,
 * checks it and then either logs it or hands it to an opener program, whose finished processes are
 * collected at each frame's start and before the next launch.
 */
#include "engine/device/BuildDefaults.h"
#include "engine/device/Device.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/device/NetworkInterfaces.h"
#include "engine/device/UrlOpener.h"

#include <algorithm>
#include <cctype>
#include <cstring>


namespace engine {

namespace {

// The settings of the running game; a new runtime starts them again from its command line.
struct DeviceState {
    std::string identifier = kDefaultAppIdentifier;
    // Android stands in when the build's platform text is not one that parsePlatform knows.
    DevicePlatform platform = Device::parsePlatform(kDefaultPlatform).value_or(DevicePlatform::Android);
    // Empty here and in reachability means nothing is forced, so the getter works the answer out
    // on each call.
    std::optional<ScreenOrientation> orientation;
    std::optional<NetworkReachability> reachability;
    SafeAreaInsets insets;
    std::string opener;
    std::vector<std::string> opened;
};

// Built on first use, so the getters and setters also work before a runtime exists.
DeviceState& state() {
    static DeviceState s;
    return s;
}

// Takes each char as unsigned, because tolower is undefined for the negative values that bytes
// from 0x80 up can have as plain char.
std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Only http and https with something after the scheme, and no control characters (a line break
// could split the address in a handler that reads lines).
bool isWebAddress(std::string_view url) {
    const std::string l = lower(url.substr(0, 8));
    size_t rest = 0;
    if (l.starts_with("http://"))
        rest = 7;
    else if (l.starts_with("https://"))
        rest = 8;
    else
        return false;
    if (url.size() <= rest) return false;
    // As unsigned values, the bytes of UTF-8 text are 0x80 or more and do not count as control
    // characters.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// Reads the command line's choices when a runtime starts and reaps finished openers each frame.
class DeviceServices : public System {
  public:
    explicit DeviceServices(Runtime& rt) {
        const auto& o = rt.options();
        DeviceState& s = state();
        // Drops everything an earlier runtime or a setter left behind, the recorded addresses
        // included. A setter called before the runtime starts therefore has no lasting effect.
        s = DeviceState{};
        if (auto id = o.flag("app-id"); !id.empty()) s.identifier = id;
        // An unknown name only logs a warning and leaves the build's platform in place; the flags
        // below likewise keep their defaults on bad input.
        if (auto p = o.flag("platform"); !p.empty()) {
            if (auto parsed = Device::parsePlatform(p))
                s.platform = *parsed;
            else
                Log::warning("Unknown platform \"{}\" (android, ios or desktop)", p);
        }
        if (auto t = o.flag("orientation"); !t.empty()) {
            if (!Device::parseOrientation(t, s.orientation))
                Log::warning("Unknown orientation \"{}\" (portrait, portraitUpsideDown, landscapeLeft, "
                             "landscapeRight, landscape or auto)",
                             t);
        }
        if (auto t = o.flag("reachability"); !t.empty()) {
            if (!Device::parseReachability(t, s.reachability))
                Log::warning("Unknown reachability \"{}\" (none, carrier, wifi or auto)", t);
        }
        // Copied even when empty, since an empty opener selects the platform's default handler.
        s.opener = o.flag("url-opener");
        if (auto t = o.flag("safe-area"); !t.empty()) {
            if (auto insets = Device::parseSafeArea(t))
                s.insets = *insets;
            else
                Log::warning("Bad safe area \"{}\" (L,T,R,B in pixels)", t);
        }
    }
    // On the desktop a finished opener stays a zombie process until it is waited for.
    void frameBegin() override { reapUrlOpeners(); }
};

GSA_REGISTER_SYSTEM(DeviceServices, 40);

} // namespace

std::string Device::applicationIdentifier() {
    return state().identifier;
}
void Device::setApplicationIdentifier(std::string identifier) {
    state().identifier = std::move(identifier);
}

DevicePlatform Device::platform() {
    return state().platform;
}
void Device::setPlatform(DevicePlatform platform) {
    state().platform = platform;
}

ScreenOrientation Device::orientation() {
    // A forced choice wins over the screen's shape. A square screen, such as 500 by 500, counts as
    // landscape because the height must be greater. The upside-down and right-hand orientations
    // come only from a forced choice.
    if (state().orientation) return *state().orientation;
    return Screen::height() > Screen::width() ? ScreenOrientation::Portrait
                                              : ScreenOrientation::LandscapeLeft;
}
void Device::setOrientation(std::optional<ScreenOrientation> forced) {
    state().orientation = forced;
}

NetworkReachability Device::reachability() {
    if (state().reachability) return *state().reachability;
    // The interfaces are listed anew on each call, so the answer follows changes while the game
    // runs.
    return reachabilityOf(networkInterfaces());
}
void Device::setReachability(std::optional<NetworkReachability> forced) {
    state().reachability = forced;
}

SafeAreaInsets Device::safeAreaInsets() {
    return state().insets;
}
void Device::setSafeAreaInsets(SafeAreaInsets insets) {
    state().insets = insets;
}

SafeArea Device::safeArea() {
    const int w = Screen::width(), h = Screen::height();
    const SafeAreaInsets& i = state().insets;
    SafeArea a;
    // Left and bottom give the origin, held inside the screen: with a width of 100, a left inset
    // of 500 gives x = 99.
    a.x = std::clamp(i.left, 0, std::max(0, w - 1));
    // With a width of 100, insets of 30 and 20 leave 50 pixels. Insets of 30 and 90 would leave
    // -20, which max raises to 1.
    a.width = std::max(1, w - a.x - std::clamp(i.right, 0, w));
    // The bottom inset sets y because the origin is at the bottom left; the top inset only
    // shortens the height.
    a.y = std::clamp(i.bottom, 0, std::max(0, h - 1));
    a.height = std::max(1, h - a.y - std::clamp(i.top, 0, h));
    return a;
}

bool Device::openUrl(std::string_view url) {
    DeviceState& s = state();
    // Recorded before the check, so that refused addresses appear in the list too.
    s.opened.emplace_back(url);
    if (!isWebAddress(url)) {
        Log::warning("Refused to open \"{}\": only http and https addresses are opened", url);
        return false;
    }
    // Without a runtime no frameBegin runs, so finished openers are collected here as well.
    reapUrlOpeners();
    // No runtime counts as headless, so code running without one launches a program only after
    // setUrlOpener has named it.
    const bool headless = !Runtime::exists() || Runtime::current().options().headless;
    if (headless && s.opener.empty()) {
        Log::info("Open address (headless, not opened): {}", url);
        return true;
    }
    Log::info("Open address: {}", url);
    // The opener's result is not passed on: true from openUrl means the address was accepted, not
    // that a program started.
    openWithUrlOpener(s.opener, std::string(url));
    return true;
}

// This is the live list, not a copy: a later openUrl, a clear or a new runtime changes what the
// caller sees and can invalidate its iterators.
const std::vector<std::string>& Device::openedUrls() {
    return state().opened;
}
void Device::clearOpenedUrls() {
    state().opened.clear();
}
void Device::setUrlOpener(std::string program) {
    state().opener = std::move(program);
}

void Device::quit() {
    Log::info("Application quit requested");
    // Without a runtime the request is only logged.
    if (Runtime::exists()) Runtime::current().requestQuit();
}

bool Device::canQuit() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

std::optional<SafeAreaInsets> Device::parseSafeArea(std::string_view text) {
    int v[4];
    for (int k = 0; k < 4; ++k) {
        const size_t comma = text.find(',');
        // The first three numbers must be followed by a comma and the fourth must not. "1,2,3"
        // fails at k = 2 and "1,2,3,4,5" at k = 3.
        if ((k < 3) != (comma != std::string_view::npos)) return std::nullopt;
        const std::string_view part = text.substr(0, comma);
        // Digits alone rule out signs and spaces, and six of them reach at most 999999, so stoi
        // below can neither overflow nor throw.
        if (part.empty() || part.size() > 6 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        v[k] = std::stoi(std::string(part));
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    return SafeAreaInsets{v[0], v[1], v[2], v[3]};
}

std::optional<DevicePlatform> Device::parsePlatform(std::string_view text) {
    const std::string t = lower(text);
    if (t == "android") return DevicePlatform::Android;
    if (t == "ios" || t == "iphone" || t == "iphoneplayer") return DevicePlatform::IPhonePlayer;
    if (t == "desktop" || t == "linux" || t == "editor") return DevicePlatform::Desktop;
    return std::nullopt;
}

// On an unknown name choice stays as it was, which lets the caller warn and carry on. Case is
// ignored, so the names that name() returns are read back.
bool Device::parseOrientation(std::string_view text, std::optional<ScreenOrientation>& choice) {
    const std::string t = lower(text);
    if (t == "portrait")
        choice = ScreenOrientation::Portrait;
    else if (t == "portraitupsidedown" || t == "upsidedown")
        choice = ScreenOrientation::PortraitUpsideDown;
    else if (t == "landscape" || t == "landscapeleft")
        choice = ScreenOrientation::LandscapeLeft;
    else if (t == "landscaperight")
        choice = ScreenOrientation::LandscapeRight;
    else if (t == "auto")
        choice.reset();
    else
        return false;
    return true;
}

// Follows parseOrientation: "auto" empties choice, and an unknown name returns false without
// touching it.
bool Device::parseReachability(std::string_view text, std::optional<NetworkReachability>& choice) {
    const std::string t = lower(text);
    if (t == "none" || t == "offline" || t == "off" || t == "0")
        choice = NetworkReachability::NotReachable;
    else if (t == "carrier" || t == "mobile")
        choice = NetworkReachability::ReachableViaCarrierDataNetwork;
    else if (t == "wifi" || t == "lan" || t == "online" || t == "on" || t == "1")
        choice = NetworkReachability::ReachableViaLocalAreaNetwork;
    else if (t == "auto")
        choice.reset();
    else
        return false;
    return true;
}

const char* Device::name(DevicePlatform platform) {
    switch (platform) {
    case DevicePlatform::Android:
        return "android";
    case DevicePlatform::IPhonePlayer:
        return "ios";
    case DevicePlatform::Desktop:
        return "desktop";
    }
    // Reached only by a value outside the enumerators; the other two overloads end in a fallback
    // in the same way.
    return "android";
}

const char* Device::name(ScreenOrientation orientation) {
    switch (orientation) {
    case ScreenOrientation::Portrait:
        return "portrait";
    case ScreenOrientation::PortraitUpsideDown:
        return "portraitUpsideDown";
    case ScreenOrientation::LandscapeLeft:
        return "landscapeLeft";
    case ScreenOrientation::LandscapeRight:
        return "landscapeRight";
    }
    return "portrait";
}

const char* Device::name(NetworkReachability reachability) {
    switch (reachability) {
    case NetworkReachability::NotReachable:
        return "none";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
        return "carrier";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
        return "wifi";
    }
    return "none";
}

} // namespace engine
