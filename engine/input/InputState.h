#pragma once
// The game-facing input of this frame. The input system fills it from mouse, keyboard and game
// controllers; the touch controls add their joystick, look area and buttons; the shooter framework
// reads it. Tests and the automation driver may write it directly.
#include "engine/core/Math.h"

namespace engine {

struct InputState {
    Vec2 move{0, 0};          // x strafe right, y forward; length at most 1
    Vec2 look{0, 0};          // degrees to turn this frame: x yaw right, y pitch up
    bool fireHeld = false;    // fire button or trigger held
    bool firePressed = false; // went down this frame
    bool reloadPressed = false;
    bool switchWeaponPressed = false;
    bool grenadePressed = false;
    bool jumpPressed = false;
    bool aimHeld = false;
    bool crouchHeld = false; // held states stay until written again
    bool controllerActive = false; // a game controller was used last
    bool touchHeld = false;        // a finger holds an on-screen touch control (set by the touch controls)

    // Clears the one-frame presses and this frame's look delta; held states stay.
    void endFrame() {
        firePressed = reloadPressed = switchWeaponPressed = grenadePressed = jumpPressed = false;
        look = Vec2(0, 0);
    }
};

// The running game's input state.
InputState& input();

} // namespace engine
