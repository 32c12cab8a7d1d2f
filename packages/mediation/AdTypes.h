#pragma once
// The advert formats and how a full-screen advert can end.
#include <optional>
#include <string>
#include <string_view>

namespace mediation {

enum class AdFormat { Banner = 0, Interstitial = 1, RewardedVideo = 2 };
constexpr int kAdFormatCount = 3;

// How a shown full-screen advert ends: watched to the end (and closed), skipped, or closed.
enum class AdOutcome { Complete, Skip, Close };

// What happens to a shown full-screen advert when nobody is there to tap: wait for a tap, the driver
// or a test (Manual), or end it by itself on the next frame.
enum class AutoOutcome { Manual, Complete, Skip, Close };

enum class BannerPosition { Bottom, Top };
enum class BannerSize { Adaptive, Standard }; // adaptive: full width, height by screen; standard: 320 x 50

// Names used in settings files, flags and driver commands: "banner", "interstitial", "rewarded";
// "complete", "skip", "close", "manual".
const char* formatName(AdFormat format);
std::optional<AdFormat> parseFormat(std::string_view name);
const char* outcomeName(AdOutcome outcome);
std::optional<AdOutcome> parseOutcome(std::string_view name);
const char* autoOutcomeName(AutoOutcome outcome);
std::optional<AutoOutcome> parseAutoOutcome(std::string_view name);

} // namespace mediation
