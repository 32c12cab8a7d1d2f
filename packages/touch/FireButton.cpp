#include "packages/touch/FireButton.h"

namespace touch {

bool FireButton::accepts(engine::Vec2 point) const {
    return glm::length(point - pixels()) <= radiusPixels();
}

void FireButton::fingerDown(engine::Vec2) {
    pressed_ = true;
}

void FireButton::fingerUp() {
    released_ = true;
}

void FireButton::apply(engine::InputState& input) {
    // A tap that went down and up within this frame still presses once.
    if (pressed_) input.firePressed = true;
    if (held())
        input.fireHeld = true;
    else if (released_)
        input.fireHeld = false;
    pressed_ = released_ = false;
}

void FireButton::onDisable() {
    const bool had = held() || released_;
    TouchControl::onDisable();
    if (had) engine::input().fireHeld = false;
    pressed_ = released_ = false;
}

} // namespace touch
