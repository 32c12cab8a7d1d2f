/*
 * Turns taps into game input. A landing finger only sets pressed_; apply() consumes it, so several
 * taps between two calls count as one. One-shot actions raise their flag for that call, while aim
 * and crouch flip on_ and hold their field from it.
 */
#include "packages/touch/TouchButton.h"

namespace touch {

bool TouchButton::accepts(engine::Vec2 point) const {
    return glm::length(point - pixels()) <= radiusPixels();
}

std::string TouchButton::shownLabel() const {
    if (!label.empty()) return label;
    switch (action) {
    case TouchAction::Reload:
        return "R";
    case TouchAction::SwitchWeapon:
        return "W";
    case TouchAction::Grenade:
        return "G";
    case TouchAction::Jump:
        return "J";
    case TouchAction::Aim:
        return "A";
    case TouchAction::Crouch:
        return "C";
    }
    return "";
}

void TouchButton::apply(engine::InputState& input) {
    // Flipped before the switch, so the tap that turns a toggle off arrives there with pressed
    // true and on_ false.
    if (pressed_ && toggles()) on_ = !on_;
    const bool pressed = pressed_;
    pressed_ = false;
    switch (action) {
    case TouchAction::Reload:
        if (pressed) input.reloadPressed = true;
        break;
    case TouchAction::SwitchWeapon:
        if (pressed) input.switchWeaponPressed = true;
        break;
    case TouchAction::Grenade:
        if (pressed) input.grenadePressed = true;
        break;
    case TouchAction::Jump:
        if (pressed) input.jumpPressed = true;
        break;
    // The tap that switches aim off writes false once; after that the field is left to other
    // inputs.
    case TouchAction::Aim:
        // Added to what the mouse and keyboard hold, so the right mouse button still aims.
        if (on_) input.aimHeld = true;
        else if (pressed) input.aimHeld = false;
        break;
    case TouchAction::Crouch:
        if (on_) input.crouchHeld = true;
        else if (pressed) input.crouchHeld = false;
        break;
    }
}

void TouchButton::onDisable() {
    TouchControl::onDisable();
    // Checked against on_ so that hiding an idle button does not cancel an aim held by another
    // input.
    if (on_ && action == TouchAction::Aim) engine::input().aimHeld = false;
    if (on_ && action == TouchAction::Crouch) engine::input().crouchHeld = false;
    on_ = false;
    pressed_ = false;
}

} // namespace touch
