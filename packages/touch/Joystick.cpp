/*
 * Turns a finger's drag into a movement vector. Finger events only update origin_, knob_ and
 * value_; apply() later copies value_ into the input state while the stick is held. After release
 * it writes zero once, then leaves move to other input sources.
 */
#include "packages/touch/Joystick.h"

#include <algorithm>
#include <cmath>

namespace touch {

engine::Vec2 joystickValue(engine::Vec2 offset, float radiusPixels, float deadZone) {
    if (radiusPixels <= 0) return {0, 0};
    const engine::Vec2 d{offset.x / radiusPixels, -offset.y / radiusPixels}; // screen y runs down
    const float len = glm::length(d);
    // The cap keeps 1 - dz above zero for the division below.
    const float dz = std::clamp(deadZone, 0.0f, 0.99f);
    if (!std::isfinite(len) || len <= dz) return {0, 0};
    // Rescaled so movement starts from 0 at the dead zone's edge: with radius 100 and dead zone
    // 0.12, a 56 pixel drag gives (0.56 - 0.12) / 0.88 = 0.5.
    const float scaled = std::min(1.0f, (len - dz) / (1 - dz));
    return d / len * scaled;
}

bool Joystick::accepts(engine::Vec2 point) const {
    return floating ? inArea(point, area) : acceptsInEditor(point);
}

bool Joystick::acceptsInEditor(engine::Vec2 point) const {
    return glm::length(point - laidOut(center, offset)) <= radiusPixels();
}

void Joystick::onEnable() {
    TouchControl::onEnable();
    floating = TouchLayout::floating(floating);
}

engine::Vec2 Joystick::originPixels() const {
    return held() ? origin_ : laidOut(center, offset);
}

engine::Vec2 Joystick::knobPixels() const {
    return held() ? knob_ : laidOut(center, offset);
}

void Joystick::fingerDown(engine::Vec2 point) {
    // A floating stick starts at zero; a fixed one touched off-centre deflects at once.
    origin_ = floating ? point : laidOut(center, offset);
    knob_ = point;
    recompute();
}

void Joystick::fingerMove(engine::Vec2 point) {
    knob_ = point;
    recompute();
}

void Joystick::fingerUp() {
    value_ = {0, 0};
    released_ = true;
}

void Joystick::recompute() {
    const float r = radiusPixels();
    value_ = joystickValue(knob_ - origin_, r, deadZone);
    // The knob stays on the stick's rim however far the thumb goes.
    const engine::Vec2 off = knob_ - origin_;
    if (glm::length(off) > r && r > 0) knob_ = origin_ + off / glm::length(off) * r;
}

void Joystick::apply(engine::InputState& input) {
    if (held())
        input.move = value_;
    else if (released_)
        input.move = {0, 0};
    released_ = false;
}

void Joystick::onDisable() {
    // Hidden with a thumb on it: the movement it gave stops now, not on the next touch.
    const bool had = held() || released_;
    // This lifts the finger and clears finger_, so held() has to be read before it.
    TouchControl::onDisable();
    if (had) engine::input().move = {0, 0};
    value_ = {0, 0};
    // The base call may have set this again through fingerUp().
    released_ = false;
}

} // namespace touch
