// The device services' command-line flags: what the game believes about the device it runs on.
#include "engine/core/CommandFlags.h"
#include "engine/device/BuildDefaults.h"
#include "engine/device/Device.h"


namespace {

// Answers an empty string to accept the value, or the complaint to show. Device::parsePlatform
// decides, so the words in the message have to be kept in step with it by hand.
std::string checkPlatform(const std::string& v) {
    return engine::Device::parsePlatform(v) ? "" : "\"" + v + "\" is not one of android, ios, desktop";
}
std::string checkOrientation(const std::string& v) {
    // Only the returned bool matters here; the parsed value lands in `o` and is dropped.
    std::optional<engine::ScreenOrientation> o;
    return engine::Device::parseOrientation(v, o) ? ""
                                                  : "\"" + v +
                                                        "\" is not one of portrait, portraitUpsideDown, "
                                                        "landscapeLeft, landscapeRight, landscape, auto";
}
std::string checkReachability(const std::string& v) {
    std::optional<engine::NetworkReachability> r;
    return engine::Device::parseReachability(v, r) ? ""
                                                   : "\"" + v + "\" is not one of none, carrier, wifi, auto";
}

// Takes four numbers in the order left, top, right, bottom, such as "0,0,0,0".
std::string checkSafeArea(const std::string& v) {
    return engine::Device::parseSafeArea(v) ? "" : "\"" + v + "\" is not L,T,R,B in whole pixels";
}

} // namespace

// No check is attached, so nothing here limits the text of the identifier.
GSA_FLAG(engine::Flag::text("app-id", "ID", engine::kDefaultAppIdentifier, "application identifier the game reports"));
GSA_FLAG(engine::Flag::text("platform", "android|ios|desktop", engine::kDefaultPlatform, "platform the game reports")
             .checkedBy(checkPlatform));
// The third argument is a sentence about the default, not one of the words checkOrientation names.
GSA_FLAG(engine::Flag::text("orientation", "portrait|portraitUpsideDown|landscapeLeft|landscapeRight|auto",
                            "auto, from the screen's shape (landscape: landscapeLeft)",
                            "screen orientation the game reports")
             .checkedBy(checkOrientation));
GSA_FLAG(engine::Flag::text("reachability", "none|carrier|wifi|auto", "auto, from the network interfaces",
                            "network reachability the game reports")
             .checkedBy(checkReachability));
// The program is started without a shell, so "prog --opt" would be sought as one program name, not
// as a program with an option. A name without a slash is looked up in PATH.
GSA_FLAG(
    engine::Flag::text("url-opener", "PROGRAM", "xdg-open; headless runs only record addresses",
                       "program that opens web addresses, started with the address as its one argument"));
GSA_FLAG(engine::Flag::text("safe-area", "L,T,R,B", "0,0,0,0",
                            "pixels of the left, top, right and bottom screen edges a notch covers; "
                            "interfaces keep their content inside the rest")
             .checkedBy(checkSafeArea));
