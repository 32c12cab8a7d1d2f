#pragma once
// Damage and who takes it. A hit collider passes damage to the nearest receiver on its object or
// an ancestor: a body-part zone, an enemy, the player, an explosive barrel.
#include "engine/core/Math.h"

namespace engine {
class Collider;
class Component;
class GameObject;
} // namespace engine

namespace shooter {

enum class DamageKind { Bullet, Explosion, Zone, Melee };

struct Damage {
    float amount = 0;
    DamageKind kind = DamageKind::Bullet;
    engine::Vec3 point{0, 0, 0};
    engine::Vec3 direction{0, 0, 1};
    engine::GameObject* source = nullptr;
};

class Damageable {
  public:
    virtual ~Damageable() = default;
    virtual void takeDamage(const Damage& damage) = 0;
};

// The receiver for damage to this object: the first Damageable on it or on an ancestor.
Damageable* damageableOf(engine::GameObject& object);
// The same receiver as the component it is, so callers reach its object without casting.
engine::Component* damageableComponentOf(engine::GameObject& object);

} // namespace shooter
