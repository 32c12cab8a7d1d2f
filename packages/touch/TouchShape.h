#pragma once
// What the touch overlay draws: circles in screen pixels (top-left origin), and in the layout
// editor the look area's rectangle.
#include "engine/core/Math.h"

#include <string>

namespace touch {

struct TouchShape {
    enum class Kind { JoystickBase, JoystickKnob, FireButton, Button, Area } kind;
    engine::Vec2 center;
    float radius;
    bool pressed; // held, or switched on
    std::string label;
    bool dimmed = false; // can do nothing now: drawn greyed
    float opacity = 1;   // the player's fade of this control
    engine::Vec2 half{0, 0}; // an area's half width and height
};

} // namespace touch
