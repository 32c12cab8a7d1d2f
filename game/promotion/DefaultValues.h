#pragma once
// Static settings of the cross-promotion: where the catalogue lives, the fallback pictures and the
// fallback store links. Set when the game starts, before anything of the promotion runs.
#include "engine/image/Sprite.h"

#include <string>

namespace MoreGameKeys {

class DefaultValues {
  public:
    static inline std::string serverUrl;                              // catalogue folder, ends in "/"
    static inline std::string androidFile = "Zorvat-android-ads.txt"; // every platform but iOS
    static inline std::string iosFile = "Zorvat-ios-ads.txt";
    static inline engine::SpriteRef fg_l; // fallback feature graphic, landscape
    static inline engine::SpriteRef fg_p; // fallback feature graphic, portrait
    static inline std::string fg_url;     // fallback store link of the full-screen promotion
    static inline engine::SpriteRef icon_1, icon_2, icon_3;       // fallback icons of the panel's slots
    static inline std::string icon_1_url, icon_2_url, icon_3_url; // fallback store links by slot

    // Sets every value from the game's link settings (the promotion server replaced by
    // --promotion-server BASE when given) and draws the fallback artwork.
    static void Initialize();
    // The store page listing all of the makers' games.
    static std::string developerPageLink();
};

} // namespace MoreGameKeys
