/*
 * Hands out the starting weapons once, at awake: marks the first non-grenade weapon in each listed
 * slot as owned, sets the grenade count and passes the slot to draw on to the switcher.
 */
#include "packages/shooter/Loadout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "packages/shooter/Weapon.h"
#include "packages/shooter/WeaponSwitcher.h"

#include <algorithm>

namespace shooter {

using namespace engine;

void Loadout::awake() {
    const std::vector<Weapon*> all = gameObject().getComponentsInChildren<Weapon>();
    for (int slot : weapons) {
        auto it = std::find_if(all.begin(), all.end(), [&](Weapon* w) {
            return w->slot == slot && !w->as<GrenadeWeapon>();
        });
        // A slot without a weapon is logged and the remaining ones are still granted.
        if (it == all.end())
            Log::warning("Loadout of \"{}\": no weapon in slot {}", gameObject().name(), slot);
        else
            (*it)->owned = true;
    }
    for (Weapon* w : all)
        if (auto* g = w->as<GrenadeWeapon>(); g && grenades >= 0) g->ammo = grenades;
    if (auto* sw = gameObject().getComponentInChildren<WeaponSwitcher>(true)) sw->firstWeapon = inHand;
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::Loadout, "Loadout");
