/*
 * Ties a control's lifetime to the current TouchSystem and converts fractions to pixels. Enabling
 * loads the control's stored layout into layout_, which laidOut() and laidOutRadius() apply at
 * each call, so a later setLayout() takes effect without further work. The safe area is also read
 * at each call rather than cached.
 */
#include "packages/touch/TouchControl.h"

#include "engine/core/Screen.h"
#include "engine/device/Device.h"
#include "packages/touch/TouchSystem.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace touch {

void TouchControl::onEnable() {
    layout_ = TouchLayout::stored().of(layoutName());
    if (auto* s = TouchSystem::current()) s->add(*this);
}

void TouchControl::onDisable() {
    if (auto* s = TouchSystem::current()) s->remove(*this);
    // Runs before finger_ is cleared, so the control ends its gesture as on a normal lift.
    if (held()) fingerUp();
    finger_ = kNoFinger;
}

std::string TouchControl::layoutName() const {
    return gameObject().name();
}

engine::Vec2 TouchControl::laidOut(engine::Vec2 center, engine::Vec2 offset) const {
    return placedPoint(center, offset + layout_.move);
}

float TouchControl::laidOutRadius(float radius) const {
    return screenLength(radius * layout_.scale);
}

// Controls are placed in the screen's safe area, so none sits under a notch.
engine::Vec2 screenPoint(engine::Vec2 f) {
    const engine::SafeArea a = engine::Device::safeArea();
    // The safe area's y counts up from the bottom, touch points down from the top: height 1000
    // with y 20 and height 950 gives a top of 30.
    const float top = static_cast<float>(engine::Screen::height() - (a.y + a.height));
    return {static_cast<float>(a.x) + f.x * static_cast<float>(a.width),
            top + f.y * static_cast<float>(a.height)};
}

engine::Vec2 placedPoint(engine::Vec2 fraction, engine::Vec2 offset) {
    const engine::SafeArea a = engine::Device::safeArea();
    return screenPoint(fraction) + offset * static_cast<float>(std::min(a.width, a.height));
}

float screenLength(float fractionOfShorterSide) {
    // The shorter side: a portrait screen keeps the controls' landscape sizes.
    const engine::SafeArea a = engine::Device::safeArea();
    return fractionOfShorterSide * static_cast<float>(std::min(a.width, a.height));
}

bool inArea(engine::Vec2 p, const engine::Vec4& a) {
    const engine::Vec2 lo = screenPoint({a.x, a.y}), hi = screenPoint({a.z, a.w});
    // Right and bottom edges are excluded, so two areas sharing an edge do not both take a point
    // on it.
    return p.x >= lo.x && p.x < hi.x && p.y >= lo.y && p.y < hi.y;
}

} // namespace touch
