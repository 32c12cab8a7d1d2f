#include "packages/touch/LookArea.h"

#include "engine/core/Screen.h"

namespace touch {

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
