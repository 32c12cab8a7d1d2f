#include "packages/shooter/Damage.h"

#include "engine/core/GameObject.h"

namespace shooter {

Damageable* damageableOf(engine::GameObject& object) {
    for (engine::GameObject* o = &object; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* d = c->as<Damageable>(); d && c->isActiveAndEnabled()) return d;
    return nullptr;
}

} // namespace shooter
