#pragma once
// What the touch overlay draws: circles in screen pixels (top-left origin).
#include "engine/core/Math.h"

#include <string>

namespace touch {

struct TouchShape {
    enum class Kind { JoystickBase, JoystickKnob, FireButton, Button } kind;
    engine::Vec2 center;
    float radius;
    bool pressed; // held, or switched on
    std::string label;
    bool dimmed = false; // can do nothing now: drawn greyed
};

} // namespace touch
