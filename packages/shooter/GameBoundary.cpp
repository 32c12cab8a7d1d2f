/*
 * Pass-through functions through which the game sets and reads fields of the player, soldiers and
 * weapons. The setters store what they are given, without range checks, so a new value takes
 * effect when the framework next reads that field. Only hiding the interface and reloading act at
 * once, by calling into the objects.
 */
#include "packages/shooter/GameBoundary.h"

#include "packages/shooter/Enemy.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/Weapon.h"
#include "packages/shooter/WeaponSwitcher.h"

namespace shooter {

namespace {
// Null is accepted, so an interface object that isn't there is skipped.
void hide(engine::GameObject* o) {
    if (o) o->setActive(false);
}
} // namespace

void setOwned(Weapon& weapon, bool owned) {
    weapon.owned = owned;
}

void setReserveAmmo(Weapon& weapon, int rounds) {
    weapon.ammo = rounds;
}

void setFirstWeapon(WeaponSwitcher& switcher, int slot) {
    switcher.firstWeapon = slot;
}

void setAutoFire(FpsPlayer& player, bool on) {
    player.autoFire = on;
}

// Writes the field directly, not through applyDamage or heal; maxHitPoints and regenerationCap
// keep their values.
void setHitPoints(FpsPlayer& player, float hitPoints) {
    player.hitPoints = hitPoints;
}

void setHealthRegeneration(FpsPlayer& player, bool on) {
    player.healthRegeneration = on;
}

void hidePlayerInterface(FpsPlayer& player) {
    hide(player.painOverlay);
    hide(player.crosshair);
    hide(player.hitMarker);
}

void setNextDestinationPickDistance(Enemy& enemy, float metres) {
    enemy.nextDestinationPickDistance = metres;
}

void setLookSensitivity(FpsPlayer& player, float factor) {
    player.lookSensitivity = factor;
}

void setAimAssist(FpsPlayer& player, bool on) {
    player.aimAssist = on;
}

// The values must follow SoldierSkill's declaration order: all five are floats, so a swapped pair
// would still compile.
SoldierSkill soldierSkill(const Enemy& enemy) {
    return {enemy.accuracy, enemy.fireInterval, enemy.reactionTime, enemy.flankAfter, enemy.alertRadius};
}

void setSoldierSkill(Enemy& enemy, const SoldierSkill& skill) {
    enemy.accuracy = skill.accuracy;
    enemy.fireInterval = skill.fireInterval;
    enemy.reactionTime = skill.reactionTime;
    enemy.flankAfter = skill.flankAfter;
    enemy.alertRadius = skill.alertRadius;
}

float hitPoints(const FpsPlayer& player) {
    return player.hitPoints;
}

Weapon* currentWeapon(const WeaponSwitcher& switcher) {
    return switcher.currentWeapon();
}

int reserveAmmo(const Weapon& weapon) {
    return weapon.ammo;
}

int roundsInClip(const Weapon& weapon) {
    return weapon.bulletsLeft;
}

// A zoom field of view of 0 or less means no scope.
bool canZoom(const Weapon& weapon) {
    return weapon.zoomFieldOfView > 0;
}

void reload(Weapon& weapon) {
    weapon.WeaponReload();
}

} // namespace shooter
