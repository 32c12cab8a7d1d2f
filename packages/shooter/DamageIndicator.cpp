/*
 * Works out where a hit came from relative to the player's view and shows it as a turned, fading
 * cue. show() stores the bearing and the time, update() derives the opacity from the age of that
 * time, and both end in apply(), which alone writes to the scene objects.
 */
#include "packages/shooter/DamageIndicator.h"

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace shooter {

using namespace engine;

float damageBearing(const Vec3& player, float playerYawDegrees, const Vec3& from) {
    const Vec3 d = from - player;
    if (std::abs(d.x) < 1e-4f && std::abs(d.z) < 1e-4f) return 180;
    const float world = glm::degrees(std::atan2(d.x, d.z));
    // Takes the short way round: looking at 350 with the hit from 10, -340 becomes 20, a little to
    // the right.
    float rel = std::remainder(world - playerYawDegrees, 360.0f);
    if (rel <= -180) rel += 360;
    return rel;
}

void DamageIndicator::reflect(engine::Reflect<DamageIndicator>& r) {
    r.field("pivot", &DamageIndicator::pivot)
        .field("wedge", &DamageIndicator::wedge)
        .field("pointer", &DamageIndicator::pointer)
        .field("pointerDistance", &DamageIndicator::pointerDistance)
        .range(0, 2000, "px")
        .field("pointerTravel", &DamageIndicator::pointerTravel)
        .range(0, 1000, "px")
        .field("duration", &DamageIndicator::duration)
        .range(0, 10, "s")
        .field("strength", &DamageIndicator::strength)
        .range(0, 1, "fraction");
}

void DamageIndicator::show(float bearingDegrees) {
    bearing_ = bearingDegrees;
    shownAt_ = Time::time();
    opacity_ = strength;
    apply();
}

void DamageIndicator::update() {
    // With a duration of 0.6 the cue is full until 0.2 s, half gone at 0.4 and out at 0.6.
    // shownAt_ starts far in the past, so nothing shows before the first hit.
    const float age = static_cast<float>(Time::time() - shownAt_);
    // Full for the first third, then fading out.
    const float t = duration > 0 ? std::clamp((age - duration / 3) / (duration * 2 / 3), 0.0f, 1.0f) : 1.0f;
    opacity_ = strength * (1 - t);
    apply();
}

void DamageIndicator::apply() {
    // Interface rotations turn anticlockwise; the bearing runs clockwise.
    if (pivot) pivot->transform().setLocalRotation(glm::angleAxis(glm::radians(-bearing_), Vec3(0, 0, 1)));
    if (wedge) wedge->color.a = opacity_;
    if (pointer) {
        pointer->color.a = opacity_;
        const float gone = strength > 0 ? 1 - opacity_ / strength : 1;
        ui::RectTransform::of(pointer->gameObject()).anchoredPosition = {0, pointerDistance + pointerTravel * gone};
    }
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::DamageIndicator, "DamageIndicator");
