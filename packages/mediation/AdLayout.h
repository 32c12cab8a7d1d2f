#pragma once
// Where the adverts sit on a screen of a given size in pixels (top-left origin): the banner strip,
// and the buttons of a full-screen advert. Taps are tested against these and the overlay is drawn
// from them.
#include "engine/core/Math.h"
#include "packages/mediation/AdTypes.h"

namespace mediation {

struct AdRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(engine::Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const AdRect&) const = default;
};

// Adaptive: the full screen width, 32, 50 or 90 pixels high for screens up to 400, up to 720 and
// above 720 pixels high. Standard: 320 x 50, centred.
AdRect bannerRect(int screenW, int screenH, BannerSize size, BannerPosition position);
// Close button of a full-screen advert: a square in the top-right corner.
AdRect closeButtonRect(int screenW, int screenH);
// Skip button of a rewarded video: bottom right.
AdRect skipButtonRect(int screenW, int screenH);

} // namespace mediation
