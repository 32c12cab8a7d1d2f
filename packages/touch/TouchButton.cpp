#include "packages/touch/TouchButton.h"

namespace touch {

bool TouchButton::accepts(engine::Vec2 point) const {
    return glm::length(point - screenPoint(center)) <= screenLength(radius);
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
    }
    return "";
}

void TouchButton::apply(engine::InputState& input) {
    if (!pressed_) return;
    pressed_ = false;
    switch (action) {
    case TouchAction::Reload:
        input.reloadPressed = true;
        break;
    case TouchAction::SwitchWeapon:
        input.switchWeaponPressed = true;
        break;
    case TouchAction::Grenade:
        input.grenadePressed = true;
        break;
    case TouchAction::Jump:
        input.jumpPressed = true;
        break;
    }
}

} // namespace touch
