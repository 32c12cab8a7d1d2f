/*
 * Fires ray-cast guns, refills their clips and throws grenades that explode on a timer. A gun's
 * tryFire spends a round, casts a ray per pellet, deals the damage and reports the outcome in a
 * ShotResult, while sounds and the noise enemies hear go out through the shooter system. Pacing
 * rests on nextShot_, the game time before which a trigger pull does nothing, and on the reload
 * routine's handle. GrenadeWeapon shares the counters but has no clip: it spends the reserve
 * directly and passes its settings to a Grenade, whose own routine sets off the blast.
 */
#include "packages/shooter/Weapon.h"

#include "packages/shooter/HitSpark.h"

#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "packages/shooter/Enemy.h"
#include "packages/shooter/EnemyDamage.h"
#include "packages/shooter/Explosion.h"
#include "packages/shooter/ShooterSystem.h"

#include <algorithm>

namespace shooter {

using namespace engine;

namespace {
// A direction up to `degrees` off `dir`, uniformly over the cone's disc.
Vec3 scatter(const Vec3& dir, float degrees) {
    if (degrees <= 0) return dir;
    // Near the vertical, the cross product with the up axis shrinks towards zero and cannot be
    // normalized reliably, so the X axis stands in.
    const Vec3 side =
        std::abs(dir.y) < 0.95f ? glm::normalize(glm::cross(Vec3(0, 1, 0), dir)) : Vec3(1, 0, 0);
    const Vec3 up = glm::cross(dir, side);
    // The square root spreads hits evenly over the disc's area; without it they would bunch at the
    // centre. A random value of 0.25 lands at half the radius.
    const float r = std::sqrt(Random::value()) * std::tan(glm::radians(degrees));
    const float a = Random::range(0.0f, 6.2831853f);
    return glm::normalize(dir + side * (r * std::cos(a)) + up * (r * std::sin(a)));
}
} // namespace

bool Weapon::ready() const {
    // The tiny allowance keeps rounding from delaying a shot that is due exactly now.
    return !isReloading() && Time::time() + 1e-9 >= nextShot_;
}

ShotResult Weapon::tryFire(const Aim& aim) {
    ShotResult result;
    if (!ready()) return result;
    if (bulletsLeft <= 0) {
        // With the trigger held on an empty clip, the click repeats at most every 0.3 seconds.
        nextShot_ = Time::time() + 0.3;
        playSound("Empty", aim.origin);
        startReloadWhenDry();
        return result;
    }
    --bulletsLeft;
    ++shotsFired_;
    // The default 8 shots per second gives 0.125 seconds between shots. The floor prevents
    // division by zero: a rate of 0 means one shot per 100 seconds.
    nextShot_ = Time::time() + 1.0 / std::max(0.01f, fireRate);
    result.fired = true;
    const float cone = aim.zoomed && zoomFieldOfView > 0 ? 0 : spread;
    QueryOptions opt;
    opt.ignore = aim.ignore;
    // A shot costs one round however many pellets it has, and each pellet deals the full damage: 8
    // pellets at 25 can deal 200.
    for (int p = 0; p < std::max(1, pellets); ++p) {
        const Vec3 dir = scatter(glm::normalize(aim.direction), cone);
        auto hit = Physics::raycast(aim.origin, dir, range, Physics::kDefaultRaycastLayers, opt);
        if (!hit) continue;
        Enemy* enemy = hit->object->getComponentInParent<Enemy>();
        HitSpark::spawn(hit->point, hit->normal, HitSpark::surfaceOf(*hit->object));
        Damageable* d = damageableOf(*hit->object);
        if (!d) continue;
        // Read before the damage is dealt, so only the pellet that kills reports the kill. Later
        // pellets into the body still count as hits, but not as head shots.
        const bool wasAlive = enemy && enemy->damage() && !enemy->damage()->isDead();
        if (wasAlive && hit->object->name() == "Head") result.hitHead = true;
        Damage dmg;
        dmg.amount = damage;
        dmg.point = hit->point;
        dmg.direction = dir;
        dmg.source = aim.shooter;
        d->takeDamage(dmg);
        if (enemy) {
            result.hitEnemy = true;
            if (wasAlive && enemy->damage()->isDead()) result.killedEnemy = true;
        }
    }
    if (muzzleFlash) {
        muzzleFlash->setActive(true);
        flashUntil_ = Time::time() + flashTime;
    }
    playSound(fireSound, aim.origin);
    // The player hears his rounds land: a shotgun's pellets confirm once.
    if (result.hitHead)
        playSound("HeadShot", aim.origin);
    else if (result.hitEnemy)
        playSound("HitConfirm", aim.origin);
    shooterSystem().noise(aim.origin, noiseRadius);
    // Firing the last round starts the reload at once, without another trigger pull.
    startReloadWhenDry();
    return result;
}

void Weapon::startReloadWhenDry() {
    // The isReloading test matters because update calls this every frame and would otherwise keep
    // starting reloads.
    if (bulletsLeft <= 0 && ammo > 0 && !isReloading() && gameObject().activeInHierarchy())
        reload_ = startRoutine(Reload());
}

void Weapon::update() {
    if (muzzleFlash && flashUntil_ > 0 && Time::time() >= flashUntil_) {
        muzzleFlash->setActive(false);
        flashUntil_ = 0;
    }
    // Catches reserve ammunition that arrives after the clip ran dry.
    startReloadWhenDry();
}

void Weapon::onDisable() {
    // Put away mid-shot: the flash must not be there when the weapon comes back.
    if (muzzleFlash) muzzleFlash->setActive(false);
    flashUntil_ = 0;
}

void Weapon::WeaponReload() {
    // Stopping the old routine first keeps two reloads from both filling the clip; one already
    // under way starts over.
    stopRoutine(reload_);
    reload_ = startRoutine(Reload());
}

void Weapon::reloadIfNeeded() {
    if (bulletsLeft < clipSize && ammo > 0 && !isReloading()) reload_ = startRoutine(Reload());
}

float Weapon::reloadProgress() const {
    if (!isReloading()) return -1;
    if (reloadTime <= 0) return 1;
    return std::clamp(static_cast<float>((Time::time() - reloadStartedAt_) / reloadTime), 0.0f, 1.0f);
}

Routine Weapon::Reload() {
    reloadStartedAt_ = Time::time();
    playSound("Reload", transform().position());
    co_await WaitForSeconds{reloadTime};
    // Rounds move only after the wait, so a reload stopped midway changes neither count. With 12
    // of 30 in the clip and 10 in reserve, 10 move, leaving 22 and 0.
    const int take = std::clamp(clipSize - bulletsLeft, 0, std::max(0, ammo));
    bulletsLeft += take;
    ammo -= take;
}

ShotResult GrenadeWeapon::tryFire(const Aim& aim) {
    ShotResult result;
    // Only the reserve and the throw interval are checked, since the clip stays empty here. The
    // result never reports hits, because the blast comes later.
    if (ammo <= 0 || Time::time() + 1e-9 < nextShot_) return result;
    --ammo;
    ++shotsFired_;
    nextShot_ = Time::time() + 1.0 / std::max(0.01f, fireRate);
    result.fired = true;
    const Vec3 dir = glm::normalize(aim.direction);
    const Vec3 at = aim.origin + dir * 0.8f;
    GameObject* g = nullptr;
    if (grenadeTemplate) g = instantiate(grenadeTemplate, at, Quat(1, 0, 0, 0));
    if (!g) {
        // No template: a plain sphere does the job.
        g = GameObject::create("Grenade");
        g->transform().setPosition(at);
        // The child alone carries the scale, so the root with the collider and body keeps its own.
        GameObject* shell = GameObject::create("Shell", g);
        shell->transform().setLocalScale(Vec3(0.15f));
        auto* look = shell->addComponent<MeshRenderer>();
        look->mesh = Mesh::primitive(PrimitiveType::Sphere);
        look->material.color = Color{0.2f, 0.3f, 0.15f, 1};
        g->addComponent<SphereCollider>()->radius = 0.08f;
        g->addComponent<Rigidbody>()->mass = 0.4f;
        g->addComponent<Grenade>();
    }
    // The weapon's settings replace those a template's grenade came with.
    if (auto* grenade = g->getComponent<Grenade>()) {
        grenade->fuse = fuse;
        grenade->radius = explosionRadius;
        grenade->damage = explosionDamage;
        grenade->thrower = aim.shooter;
    }
    // The fixed upward push gives even a level throw an arc.
    if (auto* rb = g->getComponent<Rigidbody>()) rb->setVelocity(dir * throwSpeed + Vec3(0, 2.5f, 0));
    playSound("Throw", aim.origin);
    return result;
}

void Grenade::start() {
    startRoutine(Burn());
}

void Grenade::onCollisionEnter(const Collision&) {
    // Later bounces stay silent.
    if (landed_) return;
    landed_ = true;
    playSound("GrenadeLanded", transform().position());
}

Routine Grenade::Burn() {
    co_await WaitForSeconds{fuse};
    Blast blast;
    blast.radius = radius;
    blast.damage = damage;
    // The blast needs the grenade's position and thrower, so it comes before the destroy.
    explode(transform().position(), blast, thrower);
    destroy(&gameObject());
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::Weapon, "Weapon");
GSA_COMPONENT_NAMED(shooter::GrenadeWeapon, "GrenadeWeapon");
GSA_COMPONENT_NAMED(shooter::Grenade, "Grenade");
