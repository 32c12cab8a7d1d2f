/*
 * Puts a chosen set of adverts on screen when its component starts, with callbacks that do
 * nothing, so no reward is paid from here.
 */
#include "packages/mediation/AdvertPreview.h"

#include "packages/mediation/Mediation.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace mediation {

void AdvertPreview::start() {
    auto& ads = Mediation::instance();
    // Has to come first: the show calls display nothing until the package is initialised. A second
    // call returns at once.
    ads.initialize();
    if (banner) ads.showBanner(BannerPosition::Bottom, BannerSize::Adaptive);
    std::string which = engine::Runtime::current().options().flag("ad-preview", fullScreen);
    if (which == "interstitial")
        ads.showInterstitial([] {});
    else if (which == "rewarded")
        ads.showRewardedVideo([](bool) {});
    else if (!which.empty() && which != "none")
        engine::Log::warning("Unknown advert to preview: {}", which);
}

} // namespace mediation

GSA_COMPONENT_NAMED(mediation::AdvertPreview, "AdvertPreview");
