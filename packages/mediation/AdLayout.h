#pragma once
// Where the adverts sit on a screen of a given size in pixels (top-left origin): the banner strip,
// and the buttons of a full-screen advert. Taps are tested against these and the overlay is drawn
// from them. A full-screen advert's picture covers the whole screen, but its buttons and countdown
// keep inside the safe area, clear of a notch or rounded corners.
#include "engine/core/Math.h"
#include "engine/device/Device.h"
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
AdRect closeButtonRect(int screenW, int screenH, engine::SafeAreaInsets safe = {});
// Skip button of a rewarded video: bottom right.
AdRect skipButtonRect(int screenW, int screenH, engine::SafeAreaInsets safe = {});
// A rewarded video's "Reward in N" countdown: top left, level with the close button.
AdRect countdownRect(int screenW, int screenH, engine::SafeAreaInsets safe = {});

} // namespace mediation
