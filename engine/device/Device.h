#pragma once
// Device services: the application identifier, the platform, the screen orientation, network
// reachability, opening a web address and ending the application. Each can be chosen on the command
// line (read when a runtime starts) and changed by tests and the automation driver through the
// setters below:
//   --app-id ID                         application identifier (default: the build's setting)
//   --platform android|ios|desktop      (default: the build's setting)
//   --orientation portrait|portraitUpsideDown|landscapeLeft|landscapeRight|auto
//                                       (landscape: landscapeLeft; auto: from the screen's shape)
//   --reachability none|carrier|wifi|auto   (auto: from the machine's network interfaces)
//   --url-opener PROGRAM                opens web addresses with PROGRAM, also when headless
//   --safe-area L,T,R,B                 pixels of the left, top, right and bottom screen edges that a
//                                       notch or rounded corners cover (default none)
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class DevicePlatform { Android, IPhonePlayer, Desktop };
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
// Pixels of each edge of the screen, as it is shown, that a notch or rounded corners cover.
struct SafeAreaInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const SafeAreaInsets&) const = default;
};

// The part of the screen that shows everything: pixels, origin at the bottom left (like interface
// positions).
struct SafeArea {
    int x = 0, y = 0, width = 0, height = 0;
};

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Device {
  public:
    static std::string applicationIdentifier();
    static void setApplicationIdentifier(std::string identifier);

    static DevicePlatform platform();
    static void setPlatform(DevicePlatform platform);

    // Forced, or from the screen's shape (taller than wide: upright portrait, otherwise landscape left).
    static ScreenOrientation orientation();
    static void setOrientation(std::optional<ScreenOrientation> forced);

    // Forced, or from the machine's network interfaces.
    static NetworkReachability reachability();
    static void setReachability(std::optional<NetworkReachability> forced);

    // The insets, as chosen; and the safe area on the current screen (the insets cut to the screen,
    // so at least one pixel each way remains).
    static SafeAreaInsets safeAreaInsets();
    static void setSafeAreaInsets(SafeAreaInsets insets);
    static SafeArea safeArea();

    // Hands an http or https address to the desktop's handler (xdg-open, started without a shell,
    // with the address as its one argument). Anything else is refused with a warning. Headless, the
    // address is only recorded, unless an opener program was chosen. True when accepted.
    static bool openUrl(std::string_view url);
    // Every address passed to openUrl since the runtime started, refused ones included, in order.
    static const std::vector<std::string>& openedUrls();
    static void clearOpenedUrls();
    static void setUrlOpener(std::string program);

    // Ends the application after the current frame.
    static void quit();
    // Whether a player can end the game from within it: not in the browser, where a page is left,
    // not quit (a quit there would leave a dead page).
    static bool canQuit();

    // Names as the command line and the driver write them.
    static std::optional<DevicePlatform> parsePlatform(std::string_view text);
    // False for an unknown name; "auto" gives an empty choice (nothing forced).
    static bool parseOrientation(std::string_view text, std::optional<ScreenOrientation>& choice);
    static bool parseReachability(std::string_view text, std::optional<NetworkReachability>& choice);
    // "L,T,R,B": four whole numbers of pixels, none negative.
    static std::optional<SafeAreaInsets> parseSafeArea(std::string_view text);
    static const char* name(DevicePlatform platform);
    static const char* name(ScreenOrientation orientation);
    static const char* name(NetworkReachability reachability);
};

} // namespace engine
