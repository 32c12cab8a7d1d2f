/*
 * Sums finger movement between frames and turns it into look input. apply() empties the sum, so
 * each drag counts once.
 */
#include "packages/touch/LookArea.h"

#include "engine/core/Screen.h"

#include <algorithm>

namespace touch {

engine::Vec4 LookArea::laidOutArea() const {
    const float width = screenPoint({1, 0}).x - screenPoint({0, 0}).x;
    if (width <= 0) return area;
    // The layout moves in shorter sides, the area in widths: on 2000x1000, a move of 0.2 is 200
    // pixels, shifting the edge by 0.1.
    const float shift = screenLength(layout().move.x) / width;
    engine::Vec4 a = area;
    a.x = std::clamp(a.x + shift, 0.0f, std::max(0.0f, a.z - 0.15f));
    return a;
}

void LookArea::fingerMove(engine::Vec2 point) {
    delta_ += point - last_;
    last_ = point;
}

void LookArea::apply(engine::InputState& input) {
    // Dragging up (screen y falling) pitches up unless inverted.
    const float perPixel = sensitivity / engine::Screen::pixelsPerPoint();
    input.look.x += delta_.x * perPixel;
    input.look.y += (invertY ? delta_.y : -delta_.y) * perPixel;
    delta_ = {0, 0};
}

} // namespace touch
