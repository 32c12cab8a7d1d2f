#include "packages/shooter/Footsteps.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "packages/shooter/ShooterSystem.h"

namespace shooter {

using namespace engine;

void Footsteps::awake() {
    controller_ = gameObject().getComponent<CharacterController>();
}

void Footsteps::onEnable() {
    last_ = transform().position();
    // The first step comes half a stride after setting off.
    walked_ = stride * 0.5f;
}

void Footsteps::update() {
    if (Time::deltaTime() <= 0) return;
    const Vec3 at = transform().position();
    const Vec3 moved = at - last_;
    last_ = at;
    const bool onGround = !controller_ || controller_->isGrounded();
    const float flat = glm::length(Vec3(moved.x, 0, moved.z));
    // A teleport (spawning, a respawn marker) is no walk.
    if (!onGround || flat > 3) return;
    walked_ += flat;
    if (walked_ < stride) return;
    walked_ -= stride;
    ++steps_;
    playSound(sound, at);
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::Footsteps, "Footsteps");
