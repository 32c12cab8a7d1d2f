/*
 * Finds who takes a hit by climbing from the struck object through its parents to the first active
 * Damageable, which hides any above it; null when there is none.
 */
#include "packages/shooter/Damage.h"

#include "engine/core/GameObject.h"

namespace shooter {

engine::Component* damageableComponentOf(engine::GameObject& object) {
    for (engine::GameObject* o = &object; o; o = o->parent())
        for (auto& c : o->components())
            if (c->as<Damageable>() && c->isActiveAndEnabled()) return c.get();
    return nullptr;
}

Damageable* damageableOf(engine::GameObject& object) {
    engine::Component* c = damageableComponentOf(object);
    return c ? c->as<Damageable>() : nullptr;
}

} // namespace shooter
