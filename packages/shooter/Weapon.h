#pragma once
// A gun the player holds: clip and reserve ammunition, fire rate, damage, range and spread. The
// shotgun fires several pellets per shot; a weapon with a zoom field of view (the sniper rifle)
// zooms while aiming. Reloading is the timed routine Reload.
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

#include <string>

namespace shooter {

// Where a shot starts and goes, and whose body it must not hit.
struct Aim {
    engine::Vec3 origin{0, 0, 0};
    engine::Vec3 direction{0, 0, 1};
    const engine::GameObject* ignore = nullptr;
    engine::GameObject* shooter = nullptr;
    bool zoomed = false;
};

// What one trigger pull did.
struct ShotResult {
    bool fired = false;
    bool hitEnemy = false;
    bool hitHead = false; // a round went into a living soldier's head zone
    bool killedEnemy = false;
};

class Weapon : public engine::Component {
  public:
    int slot = 0;
    bool owned = false;
    int ammo = 90;        // reserve ammunition
    int bulletsLeft = 30; // rounds in the clip
    int clipSize = 30; // rounds
    float fireRate = 8; // shots per second
    float damage = 25; // hit points a round
    float range = 120; // metres
    float spread = 1.5f; // degrees off the aim line, at most
    int pellets = 1; // rounds a shot
    float reloadTime = 1.6f; // seconds
    float zoomFieldOfView = 0; // 0: no zoom
    float fieldOfView = 60; // degrees
    float noiseRadius = 40; // metres
    engine::ObjectRef muzzleFlash; // shown for a moment after each shot
    float flashTime = 0.05f; // seconds
    std::string fireSound = "Fire"; // the sound event of a shot: each gun may sound its own
    float recoil = 1.2f;            // degrees the view kicks up with each shot, recovering

    // Fires when the weapon is ready (not reloading, a round in the clip, the fire interval passed).
    virtual ShotResult tryFire(const Aim& aim);
    // Starts Reload at once, whatever the clip and the reserve hold.
    void WeaponReload();
    // A reload asked for by the player: only when the clip is not full and there is reserve.
    void reloadIfNeeded();
    bool isReloading() const { return isRoutineRunning(reload_); }
    // How far the reload in progress has come, 0 to 1; negative when none runs.
    float reloadProgress() const;
    int shotsFired() const { return shotsFired_; }
    float currentFieldOfView(bool aiming) const {
        return aiming && zoomFieldOfView > 0 ? zoomFieldOfView : fieldOfView;
    }

    static void reflect(engine::Reflect<Weapon>& r) {
        r.field("slot", &Weapon::slot)
            .range(-1, 64, "index")
            .field("owned", &Weapon::owned)
            .field("ammo", &Weapon::ammo)
            .range(0, 100000, "count")
            .field("bulletsLeft", &Weapon::bulletsLeft)
            .range(0, 100000, "count")
            .field("clipSize", &Weapon::clipSize)
            .range(0, 10000, "count")
            .field("fireRate", &Weapon::fireRate)
            .range(0, 100, "1/s")
            .field("damage", &Weapon::damage)
            .range(0, 100000, "hit points")
            .field("range", &Weapon::range)
            .range(0, 10000, "m")
            .field("spread", &Weapon::spread)
            .range(0, 90, "deg")
            .field("pellets", &Weapon::pellets)
            .range(1, 100, "count")
            .field("reloadTime", &Weapon::reloadTime)
            .range(0, 60, "s")
            .field("zoomFieldOfView", &Weapon::zoomFieldOfView)
            .range(0, 179, "deg")
            .field("fieldOfView", &Weapon::fieldOfView)
            .range(1, 179, "deg")
            .field("noiseRadius", &Weapon::noiseRadius)
            .range(0, 1000, "m")
            .field("muzzleFlash", &Weapon::muzzleFlash)
            .field("flashTime", &Weapon::flashTime)
            .range(0, 10, "s")
            .field("fireSound", &Weapon::fireSound)
            .field("recoil", &Weapon::recoil)
            .range(0, 90, "deg")
            .action("WeaponReload", &Weapon::WeaponReload);
    }

  protected:
    void update() override;
    void onDisable() override;
    engine::Routine Reload();
    bool ready() const;
    void startReloadWhenDry();

    double nextShot_ = 0;
    double flashUntil_ = 0;
    double reloadStartedAt_ = 0;
    int shotsFired_ = 0;
    engine::RoutineHandle reload_;
};

// Throws grenades; its reserve ammunition is the number of grenades left.
class GrenadeWeapon : public Weapon {
  public:
    GrenadeWeapon() {
        slot = -1;
        ammo = 3;
        bulletsLeft = clipSize = 0;
        fireRate = 1;
    }
    float throwSpeed = 14; // metres per second
    float fuse = 2.5f; // seconds
    float explosionRadius = 6; // metres
    float explosionDamage = 160; // hit points at the centre
    engine::ObjectTemplate grenadeTemplate; // optional look of the thrown grenade

    ShotResult tryFire(const Aim& aim) override;
    int thrown() const { return shotsFired_; }

    static void reflect(engine::Reflect<GrenadeWeapon>& r) {
        r.inherit<Weapon>()
            .field("throwSpeed", &GrenadeWeapon::throwSpeed)
            .range(0, 100, "m/s")
            .field("fuse", &GrenadeWeapon::fuse)
            .range(0, 60, "s")
            .field("explosionRadius", &GrenadeWeapon::explosionRadius)
            .range(0, 100, "m")
            .field("explosionDamage", &GrenadeWeapon::explosionDamage)
            .range(0, 100000, "hit points")
            .field("grenadeTemplate", &GrenadeWeapon::grenadeTemplate);
    }

  protected:
    void update() override {}
};

// A thrown grenade: explodes when its fuse has burnt, then removes itself. Its first strike on
// anything is the sound event "GrenadeLanded".
class Grenade : public engine::Component {
  public:
    float fuse = 2.5f; // seconds
    float radius = 6; // metres
    float damage = 160; // hit points a round
    engine::ObjectRef thrower;
    static void reflect(engine::Reflect<Grenade>& r) {
        r.field("fuse", &Grenade::fuse)
            .range(0, 60, "s")
            .field("radius", &Grenade::radius)
            .range(0, 100, "m")
            .field("damage", &Grenade::damage)
            .range(0, 100000, "hit points");
    }

  protected:
    void start() override;
    void onCollisionEnter(const engine::Collision&) override;

  private:
    engine::Routine Burn();
    bool landed_ = false;
};

} // namespace shooter
