/*
 * Each frame decides from the player's state whether the scope view is on, and swaps the lens
 * object and the weapon camera only when that answer changes.
 */
#include "packages/shooter/ScopeOverlay.h"

#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/ShooterSystem.h"
#include "packages/shooter/Weapon.h"
#include "packages/shooter/WeaponSwitcher.h"

namespace shooter {

using namespace engine;

void ScopeOverlay::start() {
    // Hidden directly, because scoped_ starts false and show(false) would return early.
    if (GameObject* s = scope.get()) s->setActive(false);
}

void ScopeOverlay::show(bool on) {
    if (on == scoped_) return;
    scoped_ = on;
    if (GameObject* s = scope.get()) s->setActive(on);
    if (Camera* cam = weaponCamera.get()) cam->setEnabled(!on);
}

void ScopeOverlay::onDisable() {
    // No update follows while disabled, so the gun's camera is given back here.
    show(false);
}

void ScopeOverlay::update() {
    const FpsPlayer* p = shooterSystem().player;
    // A missing player or switcher gives a null weapon, which reads as not scoped. Reloading also
    // drops the scope.
    const Weapon* w = p && p->weapons ? p->weapons->currentWeapon() : nullptr;
    show(p && !p->isDead() && w && p->aiming() && w->zoomFieldOfView > 0 && !w->isReloading());
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::ScopeOverlay, "ScopeOverlay");
