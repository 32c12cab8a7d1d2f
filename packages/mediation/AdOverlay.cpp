/*
 * Turns the current state of Mediation and a screen size into a list of items, built afresh on
 * each call and changing nothing. The full-screen picture is listed after the banner and before
 * the progress bar, countdown and buttons that must stay visible on it. Button places come from
 * the same layout functions that Mediation tests taps with.
 */
#include "packages/mediation/AdOverlay.h"

#include "packages/mediation/Mediation.h"

#include "engine/text/Strings.h"

#include <algorithm>
#include <cmath>

namespace mediation {

namespace {
// A fixed word in the player's language followed by the network's own name.
std::string titled(const char* words, const std::string& network) {
    return engine::strings::shown(words) + " - " + network;
}
} // namespace

std::vector<AdDrawItem> adOverlay(const Mediation& m, int w, int h) {
    using Kind = AdDrawItem::Kind;
    std::vector<AdDrawItem> out;
    if (m.isBannerShown())
        out.push_back({Kind::BannerStrip, m.bannerRect(), titled("Advert", m.bannerNetwork())});
    const auto& ad = m.shownAd();
    if (!ad) return out;
    const AdRect screen{0, 0, static_cast<float>(w), static_cast<float>(h)};
    const engine::SafeAreaInsets safe = engine::Device::safeAreaInsets();
    if (ad->format == AdFormat::Interstitial) {
        out.push_back({Kind::FullScreen, screen, titled("Interstitial", ad->network)});
    } else {
        out.push_back({Kind::FullScreen, screen, titled("Rewarded video", ad->network)});
        const float barH = std::max(4.0f, static_cast<float>(h) * 0.008f);
        // A video of zero length counts as fully played, which also avoids dividing by zero;
        // elapsed can run past the length, hence the cap at 1.
        out.push_back({Kind::Progress,
                       {0, static_cast<float>(h) - barH, static_cast<float>(w), barH},
                       "",
                       ad->length > 0 ? static_cast<float>(std::min(1.0, ad->elapsed / ad->length)) : 1.0f});
        if (ad->rewarded && !ad->watchedToEnd()) {
            // Rounded up, so 29.2 seconds left reads 30 and the number is at least 1 for as long
            // as the countdown is listed.
            const int left = static_cast<int>(std::ceil(ad->remaining()));
            out.push_back({Kind::Countdown, countdownRect(w, h, safe),
                           engine::strings::shown("Reward in " + std::to_string(left))});
        }
    }
    // At most one of the two buttons is listed: a rewarded video switches from skip to close when
    // its length is reached.
    if (m.canSkip()) out.push_back({Kind::SkipButton, skipButtonRect(w, h, safe), engine::strings::shown("Skip")});
    if (m.canClose()) out.push_back({Kind::CloseButton, closeButtonRect(w, h, safe), engine::strings::shown("X")});
    return out;
}

} // namespace mediation
