#include "packages/touch/LookArea.h"

namespace touch {

void LookArea::fingerMove(engine::Vec2 point) {
    delta_ += point - last_;
    last_ = point;
}

void LookArea::apply(engine::InputState& input) {
    // Dragging up (screen y falling) pitches up unless inverted.
    input.look.x += delta_.x * sensitivity;
    input.look.y += (invertY ? delta_.y : -delta_.y) * sensitivity;
    delta_ = {0, 0};
}

} // namespace touch
