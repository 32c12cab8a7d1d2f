/*
 * Fills the promotion's static settings from the link settings, an optional command-line server
 * and the fallback artwork; the panel and the full-screen promotion read them afterwards.
 */
#include "game/promotion/DefaultValues.h"

#include "game/data/LinkSettings.h"
#include "game/promotion/FallbackArtwork.h"
#include "game/promotion/PromotionServer.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace MoreGameKeys {

std::string DefaultValues::developerPageLink() {
    return LinkSettings::get().developerPageByName();
}

void DefaultValues::Initialize() {
    std::string base = LinkSettings::get().promotionServerBase;
    // Without a runtime there are no options to read, and the base from the link settings stays.
    if (engine::Runtime::exists()) {
        const std::string flag = engine::Runtime::current().options().flag("promotion-server");
        if (!flag.empty()) {
            if (isServerBase(flag))
                base = flag;
            else
                engine::Log::warning(
                    "--promotion-server \"{}\" is not a scheme and host with an optional port "
                    "(such as https://127.0.0.1:8443); the game's own server is used",
                    flag);
        }
    }
    // The path brings its own leading slash, so base is joined without one.
    serverUrl = base + "/GamesData/Zorvat/";
    androidFile = "Zorvat-android-ads.txt";
    iosFile = "Zorvat-ios-ads.txt";
    fg_url = developerPageLink();
    // Slots 1 and 2 have no link of their own; MoreGames::GoToGameStore turns an empty address
    // into the developer page.
    icon_1_url.clear();
    icon_2_url.clear();
    icon_3_url = developerPageLink();

    const FallbackArtwork& art = FallbackArtwork::get();
    fg_l = art.featureGraphicLandscape;
    fg_p = art.featureGraphicPortrait;
    icon_1 = art.icons[0];
    icon_2 = art.icons[1];
    icon_3 = art.icons[2];
}

} // namespace MoreGameKeys
