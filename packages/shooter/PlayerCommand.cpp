#include "packages/shooter/PlayerCommand.h"

#include "engine/input/InputState.h"

namespace shooter {

PlayerCommand PlayerCommand::fromInput(const engine::InputState& in, float lookSensitivity) {
    PlayerCommand c;
    c.move = in.move;
    c.look = in.look * lookSensitivity;
    // A press counts on its own: a tap that went down and up within one frame fires one shot.
    c.fire = in.fireHeld || in.firePressed;
    c.aim = in.aimHeld;
    c.reload = in.reloadPressed;
    c.switchWeapon = in.switchWeaponPressed;
    c.grenade = in.grenadePressed;
    c.jump = in.jumpPressed;
    c.crouch = in.crouchHeld;
    return c;
}

} // namespace shooter
