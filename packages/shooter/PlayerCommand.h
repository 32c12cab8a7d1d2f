#pragma once
// What the player does this frame: walk, turn, fire, aim, reload, switch weapon, throw a grenade,
// jump, crouch. The player builds one each frame, from a person's input or from a pilot (the autopilot), and
// plays it the same way whichever filled it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
struct InputState;
}

namespace shooter {

class FpsPlayer;

struct PlayerCommand {
    engine::Vec2 move{0, 0}; // x strafe right, y forward; longer than 1 is shortened to 1
    engine::Vec2 look{0, 0}; // degrees to turn now: x yaw right, y pitch up
    bool fire = false;       // the trigger is down (held, or pressed this frame)
    bool aim = false;        // looking down the sights
    bool reload = false;
    bool switchWeapon = false;
    bool grenade = false;
    bool jump = false;
    bool crouch = false; // held down

    // A person's command: the input state's presses and held buttons, the look delta scaled by the
    // player's look sensitivity.
    static PlayerCommand fromInput(const engine::InputState& in, float lookSensitivity);
};

// Plays the player in place of a person while it is installed in the shooter system
// (ShooterSystem::pilot). The player asks it for its command once a frame, in its own update, so
// the command is played in the frame it was made whatever order the components update in. A pilot
// is a component, so the system's reference to it reads as null once it is destroyed.
class PlayerPilot : public engine::Component {
  public:
    virtual PlayerCommand command(FpsPlayer& player, float dt) = 0;
};

} // namespace shooter
