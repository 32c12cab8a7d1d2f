#pragma once
// The player's weapons by slot (0 none, 3 shotgun, 4 MP5, 5 AK-47, 6 M4, 7 sniper rifle). Only
// owned weapons can be taken in hand; the one in the first weapon slot is in hand at start-up.
// Weapons not in hand are hidden. The grenade weapon is used beside the gun in hand.
#include "engine/core/Reflection.h"
#include "packages/shooter/Weapon.h"

#include <vector>

namespace shooter {

class FpsPlayer;
class GrenadeWeapon;
class Weapon;

class WeaponSwitcher : public engine::Component {
  public:
    int firstWeapon = 0;
    std::vector<engine::ComponentRef<Weapon>> weapons; // when empty: every weapon under this object
    engine::ComponentRef<FpsPlayer> player;            // when unset: the sibling "FPS Player"
    float switchTime = 0.45f;                          // seconds to bring a newly chosen gun up

    Weapon* currentWeapon() const { return current_; }
    Weapon* weaponInSlot(int slot) const;
    GrenadeWeapon* grenade() const;
    // Takes the owned weapon of that slot in hand; 0 puts the weapon away. False (and nothing
    // changes) for a slot with no owned weapon.
    bool selectWeapon(int slot);
    // How far the gun last taken in hand has come up, 0 to 1 (1 also for the one held at start-up).
    float switchProgress() const;
    // The next owned weapon by slot, wrapping around.
    void nextWeapon();

    static void reflect(engine::Reflect<WeaponSwitcher>& r);

  protected:
    void awake() override;
    void start() override;
    void lateUpdate() override;

  private:
    void collect();
    Weapon* current_ = nullptr;
    bool collected_ = false;
    bool started_ = false;
    double switchedAt_ = -1e9; // the weapon in hand at start-up comes without a switch sound
};

} // namespace shooter
