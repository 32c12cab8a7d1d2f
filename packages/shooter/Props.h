#pragma once
// Level props of the framework: pickups, mines, explosive barrels, damage zones and objects that
// react to being activated.
#include "engine/core/Reflection.h"
#include "packages/shooter/Damage.h"

#include <string>
#include <vector>

namespace shooter {

class FpsPlayer;

// Receives "PickUpItem" with the player's object. Kinds: "ammo" (reserve for the weapon of `slot`,
// 0 the one in hand), "weapon" (owns the weapon of `slot`, with `amount` reserve), "health",
// "grenades". Taken once, then removed; a health pickup stays while the player is unhurt.
class Pickup : public engine::Component {
  public:
    std::string kind = "ammo";
    int slot = 0;
    int amount = 30; // hit points, rounds or grenades, by kind
    bool collectOnTouch = false; // also taken when the player walks into it
    bool taken() const { return taken_; }
    bool collect(engine::GameObject* who);
    void PickUpItem(const engine::MessageArg& arg);

    static void reflect(engine::Reflect<Pickup>& r) {
        r.field("kind", &Pickup::kind)
            .choices({"health", "ammo", "weapon", "grenades"})
            .field("slot", &Pickup::slot)
            .range(0, 64, "index")
            .field("amount", &Pickup::amount)
            .range(0, 100000, "count")
            .field("collectOnTouch", &Pickup::collectOnTouch)
            .message("PickUpItem", &Pickup::PickUpItem);
    }

  protected:
    std::string validate() const override;
    void onCollisionEnter(const engine::Collision& c) override;
    void onTriggerEnter(engine::Collider& other) override;

  private:
    bool taken_ = false;
};

// Something that blows up once: after its fuse it damages and pushes everything within its radius,
// then goes. "ActivateObject" sets it off at once.
class Explosive : public engine::Component {
  public:
    float radius = 5; // metres
    float damage = 200; // hit points at the centre
    float force = 8; // metres per second of push
    float delay = 0; // the fuse, in seconds of game time
    bool exploded() const { return exploded_; }
    void Explode();
    static void reflect(engine::Reflect<Explosive>& r) {
        r.field("radius", &Explosive::radius)
            .range(0, 100, "m")
            .field("damage", &Explosive::damage)
            .range(0, 100000, "hit points")
            .field("force", &Explosive::force)
            .range(0, 1000, "N")
            .field("delay", &Explosive::delay)
            .range(0, 60, "s")
            .action("Explode", &Explosive::Explode)
            .message("ActivateObject", &Explosive::Explode);
    }

  protected:
    // Lights the fuse (or explodes at once without one); later calls change nothing.
    void arm();
    bool armed() const { return armed_; }

  private:
    engine::Routine Fuse();
    bool exploded_ = false;
    bool armed_ = false;
};

// Explodes when a character steps on it (its trigger volume), or on "ActivateObject".
class Mine : public Explosive {
  public:
    Mine() {
        radius = 5;
        damage = 250;
        force = 8;
        delay = 0.3f;
    }
    static void reflect(engine::Reflect<Mine>& r) { r.inherit<Explosive>(); }

  protected:
    void onTriggerEnter(engine::Collider& other) override;
};

// Explodes when shot or caught in a blast enough to lose its hit points, or on "ActivateObject".
class ExplosiveBarrel : public Explosive, public Damageable {
  public:
    float hitPoints = 30; // hit points
    ExplosiveBarrel() {
        radius = 6;
        damage = 180;
        force = 10;
        delay = 0.15f; // chained barrels go off one after the other
    }
    void takeDamage(const Damage& d) override;
    static void reflect(engine::Reflect<ExplosiveBarrel>& r) {
        r.inherit<Explosive>()
            .field("hitPoints", &ExplosiveBarrel::hitPoints)
            .range(0, 1000000, "hit points");
    }
};

// Hurts whatever stands in its trigger volume, every physics step.
class DamageZone : public engine::Component {
  public:
    float damagePerSecond = 20; // hit points per second
    static void reflect(engine::Reflect<DamageZone>& r) {
        r.field("damagePerSecond", &DamageZone::damagePerSecond).range(0, 100000, "hit points/s");
    }

  protected:
    void onTriggerStay(engine::Collider& other) override;
};

// On "ActivateObject": shows or hides its targets (a trap springing, a door opening).
class ActivatableObject : public engine::Component {
  public:
    std::vector<engine::ObjectRef> targets;
    bool show = true;
    bool once = true;
    int activations() const { return activations_; }
    void ActivateObject();
    static void reflect(engine::Reflect<ActivatableObject>& r) {
        r.field("targets", &ActivatableObject::targets)
            .field("show", &ActivatableObject::show)
            .field("once", &ActivatableObject::once)
            .message("ActivateObject", &ActivatableObject::ActivateObject);
    }

  private:
    int activations_ = 0;
};

} // namespace shooter
