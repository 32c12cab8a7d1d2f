/*
 * Level props driven by messages, collisions and triggers. A pickup tries its effect on the player
 * and removes itself only when that effect was used. Mines and barrels share one path: something
 * arms them, a fuse may run, and one blast follows before the object is destroyed. Damage zones
 * and activatable objects act directly on what they touch or list.
 */
#include "packages/shooter/Props.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "packages/shooter/Enemy.h"
#include "packages/shooter/Explosion.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/ShooterSystem.h"
#include "packages/shooter/Weapon.h"
#include "packages/shooter/WeaponSwitcher.h"

namespace shooter {

using namespace engine;

namespace {
// Looks up the hierarchy first, then down, so either a child collider or a root above the player
// component leads to the player.
FpsPlayer* playerOf(GameObject* o) {
    if (!o) return nullptr;
    if (auto* p = o->getComponentInParent<FpsPlayer>()) return p;
    return o->getComponentInChildren<FpsPlayer>(true);
}

bool isCharacter(GameObject& o) {
    return o.getComponentInParent<FpsPlayer>() || o.getComponentInParent<Enemy>();
}
} // namespace

// Pickups.

std::string Pickup::validate() const {
    const bool weaponSlot = slot >= 3 && slot <= 7;
    if (kind == "weapon" && !weaponSlot) return "slot: a weapon pickup needs a weapon slot from 3 to 7";
    if (kind == "ammo" && slot != 0 && !weaponSlot)
        return "slot: ammunition is for slot 0 (the weapon in hand) or a weapon slot from 3 to 7";
    return {};
}

// Returns true only when the item was used up. Every false return leaves it in the level to be
// tried again, as when a health pickup meets a player at full hit points.
bool Pickup::collect(GameObject* who) {
    if (taken_) return false;
    FpsPlayer* player = playerOf(who);
    if (!player || player->isDead()) return false;
    WeaponSwitcher* sw = player->weapons;
    bool used = false;
    if (kind == "health") {
        if (player->hitPoints < player->maxHitPoints) {
            player->heal(static_cast<float>(amount));
            used = true;
        }
    } else if (kind == "ammo") {
        Weapon* w = sw ? (slot == 0 ? sw->currentWeapon() : sw->weaponInSlot(slot)) : nullptr;
        if (w) {
            w->ammo += amount;
            used = true;
        }
    } else if (kind == "weapon") {
        if (Weapon* w = sw ? sw->weaponInSlot(slot) : nullptr) {
            const bool had = w->owned;
            w->owned = true;
            w->ammo += amount;
            // Only a newly owned gun is brought to hand; a duplicate just adds its rounds.
            if (!had) sw->selectWeapon(slot);
            used = true;
        }
    } else if (kind == "grenades") {
        if (GrenadeWeapon* g = sw ? sw->grenade() : nullptr) {
            g->ammo += amount;
            used = true;
        }
    } else {
        Log::warning("Pickup \"{}\" has an unknown kind \"{}\"", gameObject().name(), kind);
        return false;
    }
    if (!used) return false;
    // Latched before the removal, so a second touch or message cannot pay out twice.
    taken_ = true;
    playSound("Pickup", transform().position());
    destroy(&gameObject());
    return true;
}

void Pickup::PickUpItem(const MessageArg& arg) {
    // The pointer form of any_cast gives null for another argument type instead of throwing, and
    // collect then refuses the null object.
    GameObject* const* who = std::any_cast<GameObject*>(&arg);
    collect(who ? *who : nullptr);
}

void Pickup::onCollisionEnter(const Collision& c) {
    if (collectOnTouch) collect(c.gameObject);
}

void Pickup::onTriggerEnter(Collider& other) {
    if (collectOnTouch) collect(&other.gameObject());
}

// Mines and barrels.

void Explosive::arm() {
    if (armed_ || exploded_) return;
    armed_ = true;
    // An inactive object skips the fuse and explodes at once.
    if (delay > 0 && gameObject().activeInHierarchy())
        startRoutine(Fuse());
    else
        Explode();
}

Routine Explosive::Fuse() {
    co_await WaitForSeconds{delay};
    Explode();
}

void Explosive::Explode() {
    if (exploded_) return;
    // Set before the blast, so a call that comes back here during it, or a fuse that ends after a
    // direct Explode, does nothing.
    exploded_ = true;
    const Vec3 at = transform().position();
    for (Collider* c : gameObject().getComponents<Collider>())
        c->setEnabled(false);
    explode(at, Blast{radius, damage, force}, &gameObject());
    destroy(&gameObject());
}

void Mine::onTriggerEnter(Collider& other) {
    if (isCharacter(other.gameObject())) arm();
}

void ExplosiveBarrel::takeDamage(const Damage& d) {
    if (exploded() || armed()) return;
    // With 30 hit points, a hit of 20 leaves 10 and a further 10 lights the fuse; later damage is
    // then ignored.
    hitPoints -= d.amount;
    if (hitPoints <= 0) arm();
}

void DamageZone::onTriggerStay(Collider& other) {
    Damageable* d = damageableOf(other.gameObject());
    if (!d) return;
    Damage dmg;
    // The rate is spread over physics steps: 20 per second with a 0.02 s step is 0.4 a call.
    dmg.amount = damagePerSecond * static_cast<float>(Time::fixedDeltaTime);
    dmg.kind = DamageKind::Zone;
    dmg.point = transform().position();
    dmg.source = &gameObject();
    d->takeDamage(dmg);
}

void ActivatableObject::ActivateObject() {
    if (once && activations_ > 0) return;
    ++activations_;
    for (GameObject* t : targets)
        if (t) t->setActive(show);
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::Pickup, "Pickup");
GSA_COMPONENT_NAMED(shooter::Mine, "Mine");
GSA_COMPONENT_NAMED(shooter::ExplosiveBarrel, "ExplosiveBarrel");
GSA_COMPONENT_NAMED(shooter::DamageZone, "DamageZone");
GSA_COMPONENT_NAMED(shooter::ActivatableObject, "ActivatableObject");
