/*
 * Turns one blast into damage, pushes, a fireball, camera shake, sound and noise. The overlap
 * query is first sorted into two lists, damage receivers and loose bodies. Only then is damage
 * dealt, followed by the pushes, since either list may hold objects that an earlier receiver's
 * reaction has removed.
 */
#include "packages/shooter/Explosion.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "packages/shooter/EnemyDamage.h"
#include "packages/shooter/Fireball.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/ShooterSystem.h"

#include <algorithm>
#include <unordered_set>

namespace shooter {

int explode(const engine::Vec3& center, const Blast& blast, engine::GameObject* source) {
    using namespace engine;
    const auto hits = Physics::overlapSphere(center, blast.radius, Physics::kAllLayers);
    // Gather first: damage can switch colliders off and start other explosions.
    struct Target {
        Damageable* receiver;
        ObjectRef object;
        float distance;
    };
    std::vector<Target> targets;
    std::unordered_set<Damageable*> seen;
    std::vector<std::pair<ObjectRef, Vec3>> pushes;
    for (Collider* c : hits) {
        GameObject& o = c->gameObject();
        // Measured to the object's position, not its nearest surface, so it can exceed the radius;
        // the falloffs below clamp for that.
        const float dist = glm::length(o.transform().position() - center);
        if (Component* owner = damageableComponentOf(o)) {
            Damageable* d = owner->as<Damageable>();
            // Blasts hit the enemy as a whole, not a body part.
            if (auto* zone = owner->as<BodyPartZone>()) {
                EnemyDamage* enemy = zone->receiver();
                d = enemy;
                owner = enemy;
            }
            // A zone without a receiver leaves both d and owner null, and the test on d stops
            // before owner is used. With several colliders on one receiver, the first one found
            // sets the distance.
            if (d && seen.insert(d).second) targets.push_back({d, ObjectRef(&owner->gameObject()), dist});
        }
        if (Rigidbody* rb = c->attachedRigidbody(); rb && !rb->isKinematic) {
            Vec3 away = o.transform().position() - center;
            const float len = glm::length(away);
            away = len > 1e-4f ? away / len : Vec3(0, 1, 0);
            const float falloff = 1 - std::clamp(len / std::max(blast.radius, 0.01f), 0.0f, 1.0f);
            // With force 8 and radius 5, a body 2.5 away on the level gets 4 outwards and 2
            // upwards.
            pushes.emplace_back(ObjectRef(&o), (away + Vec3(0, 0.5f, 0)) * blast.force * falloff);
        }
    }
    int count = 0;
    for (auto& t : targets) {
        if (!t.object) continue;
        // Damage 150 at half the radius gives a factor of 0.75, so 112.5.
        const float falloff = 1 - 0.5f * std::clamp(t.distance / std::max(blast.radius, 0.01f), 0.0f, 1.0f);
        Damage d;
        d.amount = blast.damage * falloff;
        d.kind = DamageKind::Explosion;
        d.point = center;
        const Vec3 dir = t.object->transform().position() - center;
        d.direction = glm::length(dir) > 1e-4f ? glm::normalize(dir) : Vec3(0, 1, 0);
        d.source = source;
        t.receiver->takeDamage(d);
        ++count;
    }
    for (auto& [obj, dv] : pushes)
        if (obj)
            if (auto* rb = obj->getComponent<Rigidbody>()) rb->addForce(dv, ForceMode::VelocityChange);
    Fireball::spawn(center + Vec3(0, 0.5f, 0), blast.radius * 0.6f);
    // The player feels it: a short shake, stronger the nearer he stands.
    if (FpsPlayer* p = shooterSystem().player) {
        const float d = glm::length(p->eyePosition() - center);
        // Fades to nothing at five radii: for radius 5, a player 5 away gets 0.72 and one 25 away
        // gets none.
        shooterSystem().addShake(0.9f * std::clamp(1 - d / std::max(1.0f, blast.radius * 5), 0.0f, 1.0f));
    }
    playSound("Explosion", center);
    shooterSystem().noise(center, blast.radius * 8);
    return count;
}

} // namespace shooter
