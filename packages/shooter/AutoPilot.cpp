#include "packages/shooter/AutoPilot.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "packages/shooter/Enemy.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/ShooterSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace shooter {

using namespace engine;

void AutoPilot::awake() {
    // Only a game started to play itself is steered; otherwise the player's own input rules.
    if (Runtime::current().options().flag("autoplay").empty()) setEnabled(false);
}

void AutoPilot::finish(bool playerAlive, int down, int total) {
    InputState& in = input();
    in.move = Vec2(0);
    in.fireHeld = false;
    if (finished_) return;
    finished_ = true;
    quitAt_ = Time::unscaledTime() + quitDelay;
    Log::info("Autoplay finished: {} of {} enemies down, player {}", down, total,
              playerAlive ? "alive" : "dead");
}

void AutoPilot::update() {
    if (finished_) {
        if (quitWhenDone && Time::unscaledTime() >= quitAt_) Runtime::current().requestQuit();
        return;
    }
    FpsPlayer* player = shooterSystem().player;
    const auto& enemies = shooterSystem().enemies();
    // Corpses are removed after a while, so the fight's size is the most enemies seen at once.
    int alive = 0;
    Enemy* target = nullptr;
    float best = 0;
    const Vec3 eye = player ? player->eyePosition() : Vec3(0);
    for (Enemy* e : enemies) {
        if (!e->alive) continue;
        ++alive;
        const float d = glm::length(e->transform().position() - eye);
        if (!target || d < best) {
            target = e;
            best = d;
        }
    }
    total_ = std::max(total_, static_cast<int>(enemies.size()));
    if (!player || player->isDead()) return finish(false, total_ - alive, total_);
    if (!target) return finish(true, total_ - alive, total_);

    // Turn towards the target's chest, no faster than the turn rate.
    const float dt = std::max(Time::deltaTime(), 1e-4f);
    const Vec3 to = target->transform().position() + Vec3(0, 1.2f, 0) - eye;
    const float wantYaw = glm::degrees(std::atan2(to.x, to.z));
    const float wantPitch = glm::degrees(std::atan2(to.y, std::hypot(to.x, to.z)));
    const float yaw = toEulerDegrees(player->transform().rotation()).y;
    const float maxTurn = turnRate * dt;
    const float dy = std::clamp(std::remainder(wantYaw - yaw, 360.0f), -maxTurn, maxTurn);
    const float dp = std::clamp(wantPitch - player->pitch(), -maxTurn, maxTurn);
    // The look is turned directly: a look delta written now would be cleared before the player
    // reads it on the next frame. Held fire and movement carry over through the input state.
    player->setLook(yaw + dy, player->pitch() + dp);
    InputState& in = input();

    const bool facing = std::abs(std::remainder(wantYaw - yaw, 360.0f)) < 25;
    const bool inSight = player->autoFireTargetInSight();
    in.fireHeld =
        inSight || (facing && best < engageRange && std::abs(std::remainder(wantYaw - yaw, 360.0f)) < 4);

    // Walk in until in range and in sight; sidestep for a moment when a wall holds us.
    const Vec3 pos = player->transform().position();
    const bool walking = facing && (best > engageRange || !inSight);
    stuckFor_ = walking && glm::length(pos - lastPosition_) < 0.3f * dt ? stuckFor_ + dt : 0;
    lastPosition_ = pos;
    if (stuckFor_ > 0.5f) {
        sidestepFor_ = 1.0f;
        sidestepDirection_ = -sidestepDirection_;
        stuckFor_ = 0;
    }
    if (sidestepFor_ > 0) {
        sidestepFor_ -= dt;
        in.move = Vec2(sidestepDirection_, 0.3f);
    } else {
        in.move = walking ? Vec2(0, 1) : Vec2(0);
    }
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::AutoPilot, "AutoPilot");
