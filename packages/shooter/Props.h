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
    int amount = 30;
    bool collectOnTouch = false; // also taken when the player walks into it
    bool taken() const { return taken_; }
    bool collect(engine::GameObject* who);
    void PickUpItem(const engine::MessageArg& arg);

    static void reflect(engine::Reflect<Pickup>& r) {
        r.field("kind", &Pickup::kind)
            .field("slot", &Pickup::slot)
            .field("amount", &Pickup::amount)
            .field("collectOnTouch", &Pickup::collectOnTouch)
            .message("PickUpItem", &Pickup::PickUpItem);
    }

  protected:
    void onCollisionEnter(const engine::Collision& c) override;
    void onTriggerEnter(engine::Collider& other) override;

  private:
    bool taken_ = false;
};

// Explodes when a character steps on it (its trigger volume), or on "ActivateObject".
class Mine : public engine::Component {
  public:
    float radius = 5;
    float damage = 250;
    float force = 8;
    float delay = 0.3f;
    bool exploded() const { return exploded_; }
    void Explode();
    static void reflect(engine::Reflect<Mine>& r) {
        r.field("radius", &Mine::radius)
            .field("damage", &Mine::damage)
            .field("force", &Mine::force)
            .field("delay", &Mine::delay)
            .action("Explode", &Mine::Explode)
            .message("ActivateObject", &Mine::Explode);
    }

  protected:
    void onTriggerEnter(engine::Collider& other) override;

  private:
    engine::Routine Fuse();
    bool exploded_ = false;
    bool armed_ = false;
};

// Explodes when shot or caught in a blast enough to lose its hit points, or on "ActivateObject".
class ExplosiveBarrel : public engine::Component, public Damageable {
  public:
    float hitPoints = 30;
    float radius = 6;
    float damage = 180;
    float force = 10;
    float delay = 0.15f; // chained barrels go off one after the other
    bool exploded() const { return exploded_; }
    void takeDamage(const Damage& d) override;
    void Explode();
    static void reflect(engine::Reflect<ExplosiveBarrel>& r) {
        r.field("hitPoints", &ExplosiveBarrel::hitPoints)
            .field("radius", &ExplosiveBarrel::radius)
            .field("damage", &ExplosiveBarrel::damage)
            .field("force", &ExplosiveBarrel::force)
            .field("delay", &ExplosiveBarrel::delay)
            .action("Explode", &ExplosiveBarrel::Explode)
            .message("ActivateObject", &ExplosiveBarrel::Explode);
    }

  private:
    engine::Routine Fuse();
    bool exploded_ = false;
    bool armed_ = false;
};

// Hurts whatever stands in its trigger volume, every physics step.
class DamageZone : public engine::Component {
  public:
    float damagePerSecond = 20;
    static void reflect(engine::Reflect<DamageZone>& r) {
        r.field("damagePerSecond", &DamageZone::damagePerSecond);
    }

  protected:
    void onTriggerStay(engine::Collider& other) override;
};

// On "ActivateObject": shows or hides its targets (a trap springing, a door opening).
class ActivatableObject : public engine::Component {
  public:
    std::vector<engine::GameObject*> targets;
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
