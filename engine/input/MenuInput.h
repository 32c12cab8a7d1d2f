#pragma once
// This frame's menu input from the keyboard and game controllers: a step of the focus (arrows,
// D-pad or the left stick), a press of the focused button (Enter, A) and going back (Escape, B,
// Start). The input system writes it; the interface's menu navigation reads it; it is cleared at the
// end of each frame. Tests and the automation driver may write it directly.
#include "engine/core/Math.h"

namespace engine {

struct MenuInput {
    Vec2 step{0, 0};     // -1, 0 or 1 on each axis: x right, y up
    bool submit = false; // press the focused button
    bool back = false;   // the screen's back button
    void clear() { *this = MenuInput{}; }
};

// The running game's menu input.
MenuInput& menuInput();

} // namespace engine
