// One frame of a shooter level: physics steps, enemy AI, the player's weapon and auto-fire ray.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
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

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using engine::GameObject;
using engine::Vec3;

// Builds the floor, cover, target, player and soldiers around the origin, where the player stands.
// A live Runtime has to exist first, since the objects are created in its scene.
void buildLevel(int enemies) {
    // Side of the smallest square grid that holds all the soldiers: 20 give 5, 200 give 15 and
    // 1000 give 32. The floor grows with it: for side 5 the extent is 70, so the floor is 140
    // wide.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(enemies))));
    const float spacing = 6;
    const float extent = side * spacing + 40;
    GameObject* floor = GameObject::create("Floor");
    // The box is 1 thick and centred at -0.5, which puts its upper face at y 0, where the soldiers
    // are placed.
    floor->transform().setPosition(Vec3(0, -0.5f, 0));
    floor->addComponent<engine::BoxCollider>()->size = Vec3(extent * 2, 1, extent * 2);
    // Some cover scattered through the field.
    for (int i = 0; i < side; ++i) {
        GameObject* crate = GameObject::create("Crate");
        // Soldiers stand at multiples of 6, so the added 3 puts a crate between their columns and
        // rows. The z value cycles through -9, 3 and 15.
        crate->transform().setPosition(
            Vec3((i - side / 2) * spacing + 3, 0.75f, (i % 3 - 1) * spacing * 2 + 3));
        crate->addComponent<engine::BoxCollider>()->size = Vec3(1.5f);
    }
    GameObject* metal = GameObject::create("Target");
    metal->setTag("Metal");
    metal->transform().setPosition(Vec3(0, 1.5f, -20));
    metal->addComponent<engine::BoxCollider>()->size = Vec3(4, 3, 0.5f);

    GameObject* rig = GameObject::create("Player");
    // Kept inactive while its parts are added and their fields set, then switched on in one step
    // with every value in place. The soldiers below are built the same way.
    rig->setActive(false);
    GameObject* p = GameObject::create("FPS Player", rig);
    p->setLayer(8);
    p->addComponent<engine::CharacterController>();
    auto* player = p->addComponent<shooter::FpsPlayer>();
    // Far more than the soldiers' shots of 0.01 can use up, so the fight lasts for the whole run.
    player->hitPoints = player->maxHitPoints = 1e9f;
    player->autoFire = true;
    player->setLook(180, 0); // facing the metal target
    GameObject* w = GameObject::create("FPS Weapons", rig);
    w->addComponent<shooter::WeaponSwitcher>()->firstWeapon = 6;
    auto* m4 = GameObject::create("M4", w)->addComponent<shooter::Weapon>();
    // Has to match the switcher's firstWeapon above for this weapon to be the one drawn.
    m4->slot = 6;
    m4->owned = true;
    // About 1.07 billion rounds, more than a run can fire, and still within a 32-bit int.
    m4->ammo = 1 << 30;
    // Only the soldiers nearby hear the shooting, so the share of them fighting stays alike
    // whatever the level's size and the cost per soldier can be compared.
    m4->noiseRadius = 10;
    rig->setActive(true);

    for (int i = 0; i < enemies; ++i) {
        GameObject* e = GameObject::create("Soldier");
        e->setActive(false);
        e->setLayer(shooter::kEnemyLayer);
        const float x = (i % side - side / 2) * spacing, z = (i / side - side / 2) * spacing;
        // The grid's middle cell falls on the player at the origin, so that soldier is moved to x
        // 3. With 20 soldiers it is number 12: column 2, row 2, minus side / 2 = 2 in both
        // directions.
        e->transform().setPosition(Vec3(x == 0 && z == 0 ? 3 : x, 0, z));
        auto* cc = e->addComponent<engine::CharacterController>();
        cc->height = 1.55f;
        // Half the height, so the capsule's lower end is at the soldier's own position, on the
        // floor.
        cc->center = Vec3(0, 0.775f, 0);
        auto* dmg = e->addComponent<shooter::EnemyDamage>();
        dmg->hitPoints = dmg->maxHitPoints = 1e9f;
        e->addComponent<shooter::AnimationParameters>();
        e->addComponent<shooter::CorpseRemoval>();
        e->addComponent<shooter::Enemy>()->shotDamage = 0.01f;
        GameObject* head = GameObject::create("Head", e);
        head->setLayer(shooter::kEnemyLayer);
        // With radius 0.17 the sphere spans 1.55 to 1.89 and so begins just where the body capsule
        // ends. Lower it and the capsule would cover part of the head zone.
        head->transform().setLocalPosition(Vec3(0, 1.72f, 0));
        head->addComponent<engine::SphereCollider>()->radius = 0.17f;
        head->addComponent<shooter::BodyPartZone>();
        e->setActive(true);
    }
}

void BM_ShooterStep(benchmark::State& state) {
    engine::RuntimeOptions opt;
    opt.seed = 3;
    engine::Runtime rt(opt);
    // The input state is global and outlives the runtime, so it is cleared here and again at the
    // end; otherwise the held trigger would carry over into the next benchmark.
    engine::input() = {};
    buildLevel(static_cast<int>(state.range(0)));
    engine::input().fireHeld = true;
    rt.runFor(3.0); // patrols under way, nearby soldiers alerted by the shooting
    for (auto _ : state)
        rt.tick(1.0 / 60);
    // The share of soldiers that have noticed the player, to compare runs of different sizes.
    int alerted = 0;
    for (auto* e : shooter::shooterSystem().enemies())
        alerted += e->state() != shooter::EnemyState::Patrol;
    state.counters["alerted"] = static_cast<double>(alerted) / static_cast<double>(state.range(0));
    engine::input() = {};
}
BENCHMARK(BM_ShooterStep)->Arg(20)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
