#pragma once
// Raises a footstep sound event for every stride a character walks on the ground: the player's
// steps ("Footstep") and a soldier's ("EnemyFootstep"), at his feet, so the mix can tell near
// from far. Jumping, falling and standing make no steps.
#include "engine/core/Reflection.h"

#include <string>

namespace engine {
class CharacterController;
}

namespace shooter {

class Footsteps : public engine::Component {
  public:
    std::string sound = "Footstep";
    float stride = 1.7f; // metres walked between two steps

    int steps() const { return steps_; }

    static void reflect(engine::Reflect<Footsteps>& r) {
        r.field("sound", &Footsteps::sound).field("stride", &Footsteps::stride).range(0, 10, "m");
    }

  protected:
    void awake() override;
    void onEnable() override;
    void update() override;

  private:
    engine::CharacterController* controller_ = nullptr;
    engine::Vec3 last_{0, 0, 0};
    float walked_ = 0;
    int steps_ = 0;
};

} // namespace shooter
