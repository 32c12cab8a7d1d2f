#pragma once
// Shows adverts as its scene starts, for sample scenes and screenshots: initialises the package,
// shows the banner when `banner` is set, and the full-screen advert named by `fullScreen`
// ("interstitial" or "rewarded"; none when empty). The flag --ad-preview NAME overrides
// `fullScreen` ("none" for none).
#include "engine/core/Reflection.h"

#include <string>

namespace mediation {

class AdvertPreview : public engine::Component {
  public:
    bool banner = true;
    std::string fullScreen;

    void start() override;

    static void reflect(engine::Reflect<AdvertPreview>& r) {
        r.field("banner", &AdvertPreview::banner)
            .field("fullScreen", &AdvertPreview::fullScreen)
            .choices({"", "none", "interstitial", "rewarded"});
    }
};

} // namespace mediation
