#include "packages/touch/TouchControl.h"

#include "engine/core/Screen.h"
#include "packages/touch/TouchSystem.h"

#include <algorithm>

namespace touch {

void TouchControl::onEnable() {
    if (auto* s = TouchSystem::current()) s->add(*this);
}

void TouchControl::onDisable() {
    if (auto* s = TouchSystem::current()) s->remove(*this);
    if (held()) fingerUp();
    finger_ = kNoFinger;
}

engine::Vec2 screenPoint(engine::Vec2 f) {
    return {f.x * static_cast<float>(engine::Screen::width()),
            f.y * static_cast<float>(engine::Screen::height())};
}

float screenLength(float fractionOfShorterSide) {
    // The shorter side: a portrait screen keeps the controls' landscape sizes.
    return fractionOfShorterSide *
           static_cast<float>(std::min(engine::Screen::width(), engine::Screen::height()));
}

bool inArea(engine::Vec2 p, const engine::Vec4& a) {
    const engine::Vec2 lo = screenPoint({a.x, a.y}), hi = screenPoint({a.z, a.w});
    return p.x >= lo.x && p.x < hi.x && p.y >= lo.y && p.y < hi.y;
}

} // namespace touch
