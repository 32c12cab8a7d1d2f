/*
 * Bends the player's look toward enemies in view. partsInSight() turns each living enemy near the
 * aim line into up to three angular discs, leaving out those hidden behind something, and
 * assisted() takes the disc whose edge is closest to the crosshair, slows the look when on it and
 * adds a capped pull.
 */
#include "packages/shooter/AimAssist.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "packages/shooter/Enemy.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/ShooterSystem.h"

#include <algorithm>
#include <cmath>

namespace shooter {

namespace {

// A standing soldier's parts: height above his feet and radius, metres.
struct PartShape {
    float height, radius;
};
constexpr PartShape kParts[] = {{1.72f, 0.14f}, {1.2f, 0.26f}, {0.55f, 0.22f}};

// Brings an angle into the range from -180 up to, but not including, 180. fmod keeps the sign of
// its input, hence the extra turn for negatives: -190 gives -10, then 350, then 170.
float wrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    return (a < 0 ? a + 360.0f : a) - 180.0f;
}

// Whether the eye sees `point` on `enemy`: the ray reaches it, or ends on the enemy himself.
bool seen(const FpsPlayer& player, const Enemy& enemy, const engine::Vec3& eye, const engine::Vec3& point) {
    const engine::Vec3 to = point - eye;
    const float d = glm::length(to);
    // Avoids dividing by a length of almost zero below.
    if (d < 1e-3f) return true;
    engine::QueryOptions opt;
    opt.ignore = &player.gameObject();
    auto hit = engine::Physics::raycast(eye, to / d, d, engine::Physics::kDefaultRaycastLayers, opt);
    return !hit || hit->object->getComponentInParent<Enemy>() == &enemy || hit->distance > d - 0.05f;
}

} // namespace

// Yaw 0 looks along +z and 90 along +x; positive pitch is up.
engine::Vec2 yawPitchTo(const engine::Vec3& eye, const engine::Vec3& point) {
    const engine::Vec3 d = point - eye;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    return {glm::degrees(std::atan2(d.x, d.z)), glm::degrees(std::atan2(d.y, flat))};
}

engine::Vec2 AimAssist::assisted(engine::Vec2 look, const std::vector<Part>& parts, bool moving, float dt) const {
    if (!enabled || parts.empty()) return look;
    const Part* nearest = nullptr;
    float nearestEdge = 0;
    for (const Part& p : parts) {
        const float edge = glm::length(p.offset) - p.radiusDegrees; // <= 0: the crosshair is on it
        if (edge > reachDegrees) continue;
        if (!nearest || edge < nearestEdge) {
            nearest = &p;
            nearestEdge = edge;
        }
    }
    if (!nearest) return look;
    // Slowed before the pull is added, so the pull keeps its full strength.
    if (nearestEdge <= 0) look *= slowdown;
    if (moving && dt > 0) {
        // Toward the part's centre, a share of the way each second, never faster than maxPull.
        engine::Vec2 pull = nearest->offset * std::min(1.0f, pullRate * dt);
        // With the default settings, a part 4 degrees away and a dt of 0.02, the pull is 6% or
        // 0.24 degrees, cut to the cap of 0.16.
        const float most = maxPull * dt, len = glm::length(pull);
        if (len > most) pull *= most / len;
        look += pull;
    }
    return look;
}

std::vector<AimAssist::Part> AimAssist::partsInSight(const FpsPlayer& player, float range) {
    std::vector<Part> out;
    const engine::Vec3 eye = player.eyePosition();
    for (const Enemy* e : shooterSystem().enemies()) {
        if (!e->alive || !e->gameObject().activeInHierarchy()) continue;
        const engine::Vec3 feet = e->transform().position();
        const float d = glm::length(feet - eye);
        if (d > range || d < 0.5f) continue;
        for (const PartShape& s : kParts) {
            const engine::Vec3 at = feet + engine::Vec3(0, s.height, 0);
            const engine::Vec2 yp = yawPitchTo(eye, at);
            // Wrapped to take the short way round: from yaw 350 to a target at 10 the offset is
            // 20, not -340.
            const engine::Vec2 offset{wrapDegrees(yp.x - player.yaw()), yp.y - player.pitch()};
            // Parts whose edge is over 20 degrees off are dropped next, so raising reachDegrees
            // beyond 20 gains nothing.
            const float radius = glm::degrees(std::atan2(s.radius, glm::length(at - eye)));
            // Only parts near the crosshair are worth a ray.
            if (glm::length(offset) - radius > 20.0f) continue;
            if (seen(player, *e, eye, at)) out.push_back({offset, radius});
        }
    }
    return out;
}

} // namespace shooter
