/*
 * Subtracts damage from an enemy's hit points and calls the listeners, either directly or through
 * a body-part zone that first scales the amount and supplies its object's name.
 */
#include "packages/shooter/EnemyDamage.h"

#include "packages/shooter/Enemy.h"

namespace shooter {

void EnemyDamage::awake() {
    enemy_ = gameObject().getComponent<Enemy>();
}

void EnemyDamage::applyDamage(float amount, const std::string& bodyPart) {
    Damage d;
    d.amount = amount;
    applyDamage(d, bodyPart);
}

void EnemyDamage::applyDamage(const Damage& damage, const std::string& bodyPart) {
    // Stored before any listener runs, so a death listener can already read which part was hit.
    lastBodyPart = bodyPart;
    if (enemy_) enemy_->bodyPart = bodyPart;
    if (hitPoints <= 0) return;
    hitPoints -= damage.amount;
    // Loops over a copy, so a listener may add or remove entries meanwhile.
    const auto hurt = onDamaged;
    for (auto& fn : hurt)
        fn(damage);
    if (hitPoints <= 0) {
        const auto listeners = onDeath;
        for (auto& fn : listeners)
            fn();
    }
}

std::string BodyPartZone::validate() const {
    if (!target && !gameObject().getComponentInParent<EnemyDamage>())
        return "target: no enemy damage set, nor on this object or above it";
    return {};
}

EnemyDamage* BodyPartZone::receiver() {
    if (!target) target = gameObject().getComponentInParent<EnemyDamage>();
    return target;
}

void BodyPartZone::takeDamage(const Damage& damage) {
    EnemyDamage* t = receiver();
    if (!t) return;
    Damage scaled = damage;
    // An amount of 20 with multiplier 2 arrives as 40.
    scaled.amount *= multiplier;
    t->applyDamage(scaled, gameObject().name());
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::EnemyDamage, "EnemyDamage");
GSA_COMPONENT_NAMED(shooter::BodyPartZone, "BodyPartZone");
