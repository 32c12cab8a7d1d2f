/*
 * Builds a level piece by piece for tests that need no scene file. The fixture starts a seeded
 * Runtime, and its helpers add a floor, a player rig and soldiers, handing back structs of
 * pointers to the parts. Rigs and soldiers are assembled inactive and switched on last, so a test
 * changes settings afterwards through those pointers. Nothing moves until the test advances time,
 * by one frame or by a number of seconds.
 */
#pragma once
// Small headless levels built in code: a floor, a player rig, enemies and props.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "packages/shooter/AnimationParameters.h"
#include "packages/shooter/Enemy.h"
#include "packages/shooter/EnemyDamage.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/ShooterSystem.h"
#include "packages/shooter/Weapon.h"
#include "packages/shooter/WeaponSwitcher.h"

#include <gtest/gtest.h>

namespace shooter::testing {

using engine::GameObject;
using engine::Vec3;

// Plain pointers for convenience; the rig does not own the objects, so it must not be used after
// they are destroyed.
struct PlayerRig {
    GameObject* root = nullptr;
    FpsPlayer* player = nullptr;
    WeaponSwitcher* switcher = nullptr;
    std::vector<Weapon*> guns; // slots 3 to 7
    GrenadeWeapon* grenade = nullptr;
    // Slot 3 is index 0 and slot 7 is index 4. The slot must lie in that range, as the index is
    // not checked.
    Weapon* gun(int slot) const { return guns[static_cast<size_t>(slot - 3)]; }
};

class ShooterTest : public ::testing::Test {
  protected:
    // Input is global, so it is cleared on the way in and again on the way out.
    ShooterTest() : rt_(options()) { engine::input() = {}; }
    ~ShooterTest() override { engine::input() = {}; }

    static engine::RuntimeOptions options() {
        engine::RuntimeOptions o;
        o.seed = 7;
        return o;
    }

    GameObject* floor(float size = 200) {
        GameObject* f = GameObject::create("Floor");
        // The box is 1 thick and centred at -0.5, which puts its top at y = 0, the height where
        // the rig stands by default.
        f->transform().setPosition(Vec3(0, -0.5f, 0));
        f->addComponent<engine::BoxCollider>()->size = Vec3(size, 1, size);
        return f;
    }

    // A rig like the game's: root with "FPS Player" and "FPS Weapons"; the player faces +Z.
    // The rig is built hidden so every setting is in place before the components wake up.
    PlayerRig player(const Vec3& at = Vec3(0), int firstWeapon = 6, bool ownAll = true) {
        PlayerRig rig;
        rig.root = GameObject::create("Player");
        rig.root->setActive(false);
        rig.root->transform().setPosition(at);
        GameObject* p = GameObject::create("FPS Player", rig.root);
        p->setLayer(8);
        p->addComponent<engine::CharacterController>();
        rig.player = p->addComponent<FpsPlayer>();
        GameObject* w = GameObject::create("FPS Weapons", rig.root);
        rig.switcher = w->addComponent<WeaponSwitcher>();
        rig.switcher->firstWeapon = firstWeapon;
        // Guns are added in slot order, which gun() relies on for its index.
        for (int slot = 3; slot <= 7; ++slot) {
            GameObject* g = GameObject::create("Gun" + std::to_string(slot), w);
            Weapon* gun = g->addComponent<Weapon>();
            gun->slot = slot;
            gun->owned = ownAll;
            // No spread, so shots follow the aim exactly and tests can predict hits.
            gun->spread = 0;
            gun->range = 200;
            rig.guns.push_back(gun);
        }
        rig.grenade = GameObject::create("Grenade", w)->addComponent<GrenadeWeapon>();
        rig.root->setActive(true);
        return rig;
    }

    struct EnemyParts {
        GameObject* object = nullptr;
        Enemy* enemy = nullptr;
        EnemyDamage* damage = nullptr;
        GameObject* head = nullptr;
        AnimationParameters* anim = nullptr;
        CorpseRemoval* corpse = nullptr;
    };

    // A soldier standing at `at` facing `yaw` degrees; `thinking` false leaves his AI off.
    EnemyParts enemy(const Vec3& at, float yaw = 180, bool thinking = false, float hp = 100) {
        EnemyParts e;
        e.object = GameObject::create("Soldier");
        e.object->setActive(false);
        e.object->setLayer(kEnemyLayer);
        e.object->transform().setPosition(at);
        // The default of 180 turns him to face -Z, towards a player at the origin looking along
        // +Z.
        e.object->transform().setRotation(glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0)));
        auto* cc = e.object->addComponent<engine::CharacterController>();
        // The capsule spans 0 to 1.55. The head sphere, centred at 1.72 with radius 0.17, begins
        // where it ends, so the body does not cover the head zone.
        cc->height = 1.55f;
        cc->center = Vec3(0, 0.775f, 0);
        e.damage = e.object->addComponent<EnemyDamage>();
        // Both are set, so he starts at full health whatever hp is given.
        e.damage->hitPoints = e.damage->maxHitPoints = hp;
        e.anim = e.object->addComponent<AnimationParameters>();
        e.corpse = e.object->addComponent<CorpseRemoval>();
        e.enemy = e.object->addComponent<Enemy>();
        // Only the Enemy component is switched off; damage, the head zone and corpse removal stay
        // enabled.
        e.enemy->setEnabled(thinking);
        e.head = GameObject::create("Head", e.object);
        e.head->setLayer(kEnemyLayer);
        e.head->transform().setLocalPosition(Vec3(0, 1.72f, 0));
        e.head->addComponent<engine::SphereCollider>()->radius = 0.17f;
        e.head->addComponent<BodyPartZone>();
        e.object->setActive(true);
        return e;
    }

    void run(double seconds) { rt_.runFor(seconds); }
    void frame() { rt_.tick(1.0 / 60); }

    engine::Runtime rt_;
};

} // namespace shooter::testing
