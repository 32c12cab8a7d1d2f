#pragma once
// Draws the adverts on a canvas of its own, above the game and the touch controls: the banner strip,
// a full-screen interstitial with its close button, a rewarded video with its countdown, progress,
// skip button and, at the end, its close button. Every advert takes the pointer where it is drawn
// (the game's buttons under it are not pressed); the package itself reads taps on the advert's
// buttons. Built when the first advert shows, kept across scene changes, laid out again only when
// what is shown changes. Headless it is laid out and hit-tested the same but not drawn.
#include "packages/mediation/AdOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/image/Sprite.h"
#include "engine/ui/PixelOverlay.h"
#include "engine/ui/Text.h"

#include <vector>

namespace mediation {

class Mediation;

class AdCanvas {
  public:
    static constexpr int kSortingOrder = 32000;
    static constexpr const char* kCanvasName = "AdvertOverlay";

    void update(const Mediation& m);
    engine::GameObject* canvas() const { return pixels_.canvas(); }

    // One rectangle: a sprite or plain colour, a text on it, a share filled from the left.
    struct Element {
        std::string name;
        AdRect rect; // screen pixels, top-left origin
        engine::Color color{1, 1, 1, 1};
        engine::SpriteRef sprite;
        std::string text;
        int fontSize = 0;
        engine::Color textColor{1, 1, 1, 1};
        engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter;
        bool bold = false;
        float fill = -1; // below 0: not filled
        bool raycast = false;
        bool operator==(const Element&) const = default;
    };
    // `paysReward` false: a video that pays nothing says nothing of a reward.
    static std::vector<Element> elementsFor(const std::vector<AdDrawItem>& items, bool interstitial, int w,
                                            int h, bool paysReward = true);

  private:
    engine::ui::PixelOverlay pixels_{kCanvasName, kSortingOrder};
    std::vector<Element> shown_;
    int shownHeight_ = -1;
};

} // namespace mediation
