#pragma once
// The weapons a player rig starts with when no game grants them (sample levels, tests): on the rig's
// root, it owns the weapons of the listed slots and takes one in hand at start-up.
#include "engine/core/Reflection.h"

#include <vector>

namespace shooter {

class Loadout : public engine::Component {
  public:
    std::vector<int> weapons; // slots to own
    int inHand = 0;           // the first weapon slot; 0 none
    int grenades = -1;        // grenades to carry; below 0 keeps the rig's own

    static void reflect(engine::Reflect<Loadout>& r) {
        r.field("weapons", &Loadout::weapons)
            .range(0, 64, "index")
            .field("inHand", &Loadout::inHand)
            .range(0, 64, "index")
            .field("grenades", &Loadout::grenades)
            .range(-1, 1000, "count");
    }

  protected:
    // Before the weapon switcher starts, so it takes the weapon in hand itself.
    void awake() override;
};

} // namespace shooter
