/*
 * Rebuilds the camera's local pose from scratch each frame, adding separately decaying offsets for
 * recoil, flinch and shake to the player's pitch, so no error piles up in the transform. Shots are
 * noticed by comparing the held weapon's shot counter with the last one seen, and hits by
 * comparing hit points in the same way. The shake amount lives in ShooterSystem, where others add
 * to it and lateUpdate wears it down. Once the player is dead, the fall replaces the summed pose.
 */
#include "packages/shooter/ViewMotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/ShooterSystem.h"
#include "packages/shooter/Weapon.h"
#include "packages/shooter/WeaponSwitcher.h"

#include <algorithm>
#include <cmath>

namespace shooter {

using namespace engine;

namespace {
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
} // namespace

void ViewMotion::awake() {
    rest_ = transform().localPosition();
    if (!player) player = gameObject().getComponentInParent<FpsPlayer>();
    if (player) lastHitPoints_ = player->hitPoints;
}

float ViewMotion::fall() const {
    // A negative deathTime_ means the fall has not begun.
    if (deathTime_ < 0) return 0;
    return smooth(deathTime_ / std::max(0.01f, fallTime));
}

void ViewMotion::lateUpdate() {
    FpsPlayer* p = player.get();
    const float dt = Time::deltaTime();
    if (!p || dt <= 0) return;
    clock_ += dt;

    // Recoil: every new shot of the gun in hand adds its kick.
    const Weapon* w = p->weapons ? p->weapons->currentWeapon() : nullptr;
    // A newly drawn gun only hands over its count. Otherwise, switching from 5 shots fired to a
    // gun with 40 would kick for 35. The old pointer is compared but not dereferenced.
    if (w != weapon_) {
        weapon_ = w;
        shots_ = w ? w->shotsFired() : 0;
    } else if (w && w->shotsFired() > shots_) {
        const int fresh = w->shotsFired() - shots_;
        shots_ = w->shotsFired();
        kick_ = std::min(maxKick, kick_ + w->recoil * static_cast<float>(fresh));
        kickYaw_ += w->recoil * 0.3f * Random::range(-1.0f, 1.0f);
    }

    // Hits taken: a flinch and a little shake, more for a heavier hit.
    if (p->hitPoints < lastHitPoints_ - 0.01f && !p->isDead()) {
        // A loss of 25 points or more gives the full flinch and 5 or less a fifth; 10 points give
        // 0.4, or 0.88 degrees at a hitFlinch of 2.2.
        const float hurt = std::clamp((lastHitPoints_ - p->hitPoints) / 25.0f, 0.2f, 1.0f);
        flinch_ = hitFlinch * hurt;
        flinchRoll_ = hitFlinch * hurt * (Random::value() < 0.5f ? -1.0f : 1.0f);
        shooterSystem().addShake(0.35f * hurt);
    }
    lastHitPoints_ = p->hitPoints;

    // Exponential decay settles alike at any frame rate: two half steps leave what one whole step
    // does.
    const float settle = std::exp(-recovery * dt);
    kick_ *= settle;
    kickYaw_ *= settle;
    flinch_ *= std::exp(-recovery * 1.3f * dt);
    flinchRoll_ *= std::exp(-recovery * 1.3f * dt);

    // Shake: smooth wobble whose size goes with the square of what is left of it.
    float& shake = shooterSystem().shake;
    // Half a shake moves the view only a quarter as far.
    const float s = shake * shake;
    shake = std::max(0.0f, shake - shakeFade * dt);
    const float t = static_cast<float>(clock_);
    const Vec3 wobble(std::sin(t * 37.0f) + 0.5f * std::sin(t * 71.0f), std::sin(t * 43.0f + 1.3f),
                      std::sin(t * 29.0f + 2.1f) * 0.5f);

    float pitch = p->pitch() + kick_ + flinch_ + wobble.y * s * shakeDegrees;
    float yaw = kickYaw_ + wobble.x * s * shakeDegrees * 0.6f;
    float roll = flinchRoll_ + wobble.z * s * shakeDegrees;
    Vec3 at = rest_ + wobble * (s * shakeMetres);

    // Death: the knees go, the view drops to the ground and rolls onto its side.
    if (p->isDead()) {
        if (deathTime_ < 0) {
            deathTime_ = 0;
            // The fall starts from the pitch held at death, so later aiming cannot disturb it.
            pitchAtDeath_ = p->pitch();
        }
        deathTime_ += dt;
        const float f = fall();
        pitch = pitchAtDeath_ + (-12.0f - pitchAtDeath_) * f;
        yaw = 0;
        // Squaring makes the roll lag behind the drop: at half the fall it is a quarter done.
        roll = lyingRoll * f * f;
        at = rest_ + Vec3(0, (lyingHeight - rest_.y) * f, 0);
    }

    transform().setLocalPosition(at);
    // Roll is applied first, so it turns about the line of sight. Yaw holds only kick and shake,
    // not the player's heading.
    transform().setLocalRotation(glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0)) *
                                 glm::angleAxis(glm::radians(-pitch), Vec3(1, 0, 0)) *
                                 glm::angleAxis(glm::radians(roll), Vec3(0, 0, 1)));
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::ViewMotion, "ViewMotion");
