/*
 * Places the banner strip and the buttons of a full-screen advert by plain arithmetic on the
 * screen size, keeping no state, so drawing and tap testing get the same rectangle from the same
 * arguments.
 */
#include "packages/mediation/AdLayout.h"

#include <algorithm>

namespace mediation {

AdRect bannerRect(int w, int h, BannerSize size, BannerPosition position) {
    AdRect r;
    if (size == BannerSize::Adaptive) {
        r.w = static_cast<float>(w);
        r.h = h <= 400 ? 32.0f : h <= 720 ? 50.0f : 90.0f;
        r.x = 0;
    } else {
        r.w = std::min(320.0f, static_cast<float>(w));
        r.h = 50;
        r.x = (static_cast<float>(w) - r.w) / 2;
    }
    r.y = position == BannerPosition::Bottom ? static_cast<float>(h) - r.h : 0;
    return r;
}

AdRect closeButtonRect(int w, int h, engine::SafeAreaInsets safe) {
    // The side is 9% of the shorter screen edge but at least 32: with no insets, 1080 x 1920 gives
    // a side of 97.2, a margin of 29.16 and x = 953.64.
    const float side = std::max(32.0f, 0.09f * static_cast<float>(std::min(w, h)));
    const float margin = side * 0.3f;
    return {static_cast<float>(w - safe.right) - side - margin, static_cast<float>(safe.top) + margin, side, side};
}

AdRect skipButtonRect(int w, int h, engine::SafeAreaInsets safe) {
    const float bh = std::max(32.0f, 0.09f * static_cast<float>(std::min(w, h)));
    const float bw = bh * 3;
    const float margin = bh * 0.4f;
    return {static_cast<float>(w - safe.right) - bw - margin, static_cast<float>(h - safe.bottom) - bh - margin, bw,
            bh};
}

AdRect countdownRect(int w, int h, engine::SafeAreaInsets safe) {
    // Derived from the close button, so the two stay level and equally high if its sizing changes.
    const AdRect close = closeButtonRect(w, h, safe);
    return {static_cast<float>(safe.left) + close.h * 0.3f, close.y, close.w * 4, close.h};
}

} // namespace mediation
