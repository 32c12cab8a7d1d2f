#pragma once
// An enemy's hit points. Every damage carries a body-part name ("" unless it came through a
// body-part zone); the name is kept as the enemy's last body part before the damage is applied.
// Damage once the hit points are at 0 or below is ignored, so the death event is raised once.
#include "engine/core/Callback.h"
#include "engine/core/Reflection.h"
#include "packages/shooter/Damage.h"

#include <functional>
#include <string>
#include <vector>

namespace shooter {

class Enemy;

class EnemyDamage : public engine::Component, public Damageable {
  public:
    float hitPoints = 100; // hit points
    float maxHitPoints = 100; // hit points
    std::string lastBodyPart;

    // The death event and a notice of every damage taken while alive. A listener bound to a
    // component ({this, fn}) is skipped once that component is destroyed.
    std::vector<engine::Callback<void()>> onDeath;
    std::vector<engine::Callback<void(const Damage&)>> onDamaged;

    void applyDamage(float amount, const std::string& bodyPart);
    void applyDamage(const Damage& damage, const std::string& bodyPart);
    void takeDamage(const Damage& damage) override { applyDamage(damage, ""); }
    bool isDead() const { return hitPoints <= 0; }

    static void reflect(engine::Reflect<EnemyDamage>& r) {
        r.field("hitPoints", &EnemyDamage::hitPoints)
            .range(0, 1000000, "hit points")
            .field("maxHitPoints", &EnemyDamage::maxHitPoints)
            .range(0, 1000000, "hit points");
    }

  protected:
    void awake() override;

  private:
    Enemy* enemy_ = nullptr;
};

// A collider of one body part ("Head", "Chest", ...): passes damage to the enemy's damage
// component with its own object's name, scaled by its multiplier.
class BodyPartZone : public engine::Component, public Damageable {
  public:
    float multiplier = 1; // times the weapon's damage
    engine::ComponentRef<EnemyDamage> target; // when unset: the nearest on an ancestor

    void takeDamage(const Damage& damage) override;
    EnemyDamage* receiver();

    static void reflect(engine::Reflect<BodyPartZone>& r) {
        r.field("multiplier", &BodyPartZone::multiplier)
            .range(0, 100, "factor")
            .field("target", &BodyPartZone::target);
    }

  protected:
    // A zone with nothing to pass its damage to would make its body part bulletproof.
    std::string validate() const override;
};

} // namespace shooter
