/*
 * Follows damage from a shot, blast, mine or direct call to an enemy's death, and checks which
 * body part is reported, how often the death hook runs and what becomes of the body. Most of the
 * tests share a fixture whose death hook writes the body part into `deaths` and then plays the
 * default death. Hooks are shared by the whole scene, so a second enemy in a test reports into the
 * same list. Objects are given a frame after creation before they are shot at. The plain fixture
 * tests cover start-up lookups, patrol and pickups.
 */
#include "ShooterFixture.h"

#include "engine/core/Objects.h"
#include "packages/shooter/Explosion.h"
#include "packages/shooter/Props.h"

namespace shooter::testing {
namespace {

// Fires one round of the player's M4 at a point: the weapon's own ray and damage path.
ShotResult shootAt(PlayerRig& rig, const Vec3& from, const Vec3& at, float damage) {
    // Overwrites the gun's damage for good, so each caller states the damage it wants.
    Weapon* gun = rig.gun(6);
    gun->damage = damage;
    Aim aim;
    aim.origin = from;
    aim.direction = glm::normalize(at - from);
    // The ray starts at the player's eye, inside his own body, so that body has to be left out.
    aim.ignore = &rig.player->gameObject();
    aim.shooter = &rig.player->gameObject();
    return gun->tryFire(aim);
}

class EnemyDeath : public ShooterTest {
  protected:
    void SetUp() override {
        floor();
        rig = player(Vec3(0), 6);
        // Shots in these tests can follow each other after 0.02 seconds, and the gun's normal pace
        // must not swallow the second one.
        rig.gun(6)->fireRate = 1000;
        soldier = enemy(Vec3(0, 0, 10));
        // A bound hook takes the place of the default death, so it has to call that itself or the
        // enemy would not go through it.
        hooks().enemyDeath = [this](Enemy& e) {
            deaths.push_back(e.bodyPart);
            e.playDefaultDeath();
        };
        frame();
    }
    // The short run after the shot lets its effects settle before the test looks at them.
    void shoot(const Vec3& at, float damage) {
        shootAt(rig, rig.player->eyePosition(), at, damage);
        run(0.02);
    }
    Vec3 headPoint() const { return soldier.head->transform().position(); }
    Vec3 chestPoint() const { return soldier.object->transform().position() + Vec3(0, 1.0f, 0); }

    PlayerRig rig;
    EnemyParts soldier;
    std::vector<std::string> deaths;
};

TEST_F(ShooterTest, EnemyFindsTheGameObjectsByNameAtStartUp) {
    GameObject* gm = GameObject::create("GameManager");
    GameObject* ha = GameObject::create("HitAnalyser");
    int started = 0;
    // Bound before the enemy is created, since it fires while the enemy starts up.
    hooks().enemyStart = [&](Enemy& e) {
        ++started;
        EXPECT_EQ(e.gameManager.get(), gm) << "looked up before the hook runs";
    };
    EnemyParts e = enemy(Vec3(0), 180, true);
    frame();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(e.enemy->hitAnalyser.get(), ha);
    EXPECT_TRUE(e.enemy->alive);
}

TEST_F(ShooterTest, PickDistanceZeroKeepsTheEnemyOnItsDestination) {
    floor();
    GameObject* a = GameObject::create("A");
    a->transform().setPosition(Vec3(0, 0, 6));
    GameObject* b = GameObject::create("B");
    b->transform().setPosition(Vec3(0, 0, -6));
    EnemyParts e = enemy(Vec3(0), 0, true);
    e.enemy->destinations = {a, b};
    e.enemy->patrolPause = 0;
    // Runs briefly with the normal pick distance, so the guard has already chosen A when the
    // distance drops to zero.
    run(0.1);
    // At zero he never counts as close enough to choose the next destination, so he reaches A and
    // stays; restoring 1.5 releases him towards B.
    e.enemy->nextDestinationPickDistance = 0;
    run(8);
    EXPECT_NEAR(glm::length(e.object->transform().position() - Vec3(0, 0, 6)), 0, 0.3f) << "waits at A";
    e.enemy->nextDestinationPickDistance = 1.5f;
    run(8);
    EXPECT_LT(e.object->transform().position().z, 0) << "walks on to B";
}

TEST_F(ShooterTest, PlayerWalkingIntoAPickupCollectsIt) {
    floor();
    PlayerRig rig = player();
    GameObject* box = GameObject::create("Pickup_Ammo(Clone)");
    box->setTag("Usable");
    box->transform().setPosition(Vec3(0, 0.3f, 3));
    box->addComponent<engine::BoxCollider>()->size = Vec3(0.6f);
    auto* pickup = box->addComponent<Pickup>();
    pickup->collectOnTouch = true;
    pickup->amount = 15;
    // The reference turns false once the box is destroyed, which a plain pointer could not show.
    engine::ObjectRef ref(box);
    const int before = rig.gun(6)->ammo;
    engine::input().move = engine::Vec2(0, 1);
    run(1.5);
    EXPECT_FALSE(ref);
    EXPECT_EQ(rig.gun(6)->ammo, before + 15);
}

TEST_F(EnemyDeath, KillingHitThroughTheHeadZoneReportsHead) {
    shoot(headPoint(), 150);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0], "Head");
    // A head kill has a fixed score, while the body kill in the next test falls in a range from 20
    // to 69.
    EXPECT_EQ(soldier.enemy->points, 100);
}

TEST_F(EnemyDeath, KillingHitOnTheMainColliderReportsTheEmptyName) {
    shoot(chestPoint(), 150);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0], "");
    EXPECT_GE(soldier.enemy->points, 20);
    EXPECT_LE(soldier.enemy->points, 69);
}

TEST_F(EnemyDeath, OnlyTheLastDamageCounts) {
    shoot(headPoint(), 40);
    // The part is stored on each hit, not just on the fatal one; the chest shot that follows must
    // replace it with the empty name.
    EXPECT_EQ(soldier.enemy->bodyPart, "Head");
    EXPECT_TRUE(deaths.empty());
    shoot(chestPoint(), 100);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0], "");

    // And the other way round: a body hit first, then the head.
    deaths.clear();
    // A fresh soldier, because the first one is dead and would ignore further damage.
    EnemyParts second = enemy(Vec3(3, 0, 10));
    frame();
    second.damage->applyDamage(40, "");
    // Goes through the zone, which supplies the name "Head" itself; the direct call above passes
    // the part by hand.
    second.head->getComponent<BodyPartZone>()->takeDamage(Damage{100});
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0], "Head");
}

TEST_F(EnemyDeath, ExplosionKillReportsTheEmptyNameEvenBesideTheHead) {
    // The blast centre touches the head zone first; the kill is still a body kill.
    explode(headPoint() + Vec3(0, 0.3f, 0), Blast{2, 500, 0}, nullptr);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0], "");
}

TEST_F(EnemyDeath, DeathEventRunsOnceUnderABurst) {
    for (int i = 0; i < 5; ++i)
        soldier.damage->applyDamage(60, i % 2 ? "Head" : "");
    // Two hits of 60 already exceed his 100 hit points, so the other three and this blast all
    // strike a dead enemy.
    explode(chestPoint(), Blast{3, 500, 0}, nullptr);
    run(0.2);
    EXPECT_EQ(deaths.size(), 1u);
}

TEST_F(EnemyDeath, DamageToADeadEnemyChangesNothing) {
    shoot(chestPoint(), 150);
    ASSERT_EQ(deaths.size(), 1u);
    // Read after the death, so the checks compare the dead enemy with himself and need no exact
    // value.
    const float hp = soldier.damage->hitPoints;
    const int points = soldier.enemy->points;
    soldier.damage->applyDamage(50, "Head");
    EXPECT_EQ(soldier.damage->hitPoints, hp);
    EXPECT_EQ(soldier.enemy->points, points);
    EXPECT_EQ(deaths.size(), 1u);
}

// A mission manager binds the hooks and listeners, then goes with its scene while the framework's
// player and enemies live on: nothing may reach the manager any more, and enemies die their own way.
TEST_F(EnemyDeath, HooksAndListenersOfADestroyedComponentAreSkipped) {
    class Manager : public engine::Component {};
    GameObject* gm = GameObject::create("GameManager");
    auto* manager = gm->addComponent<Manager>();
    int calls = 0;
    // Each callback is stored with the component it belongs to, and runs only while that component
    // exists.
    hooks().enemyDeath = {manager, [&calls](Enemy&) { ++calls; }};
    hooks().playerDeath = {manager, [&calls](FpsPlayer&) { ++calls; }};
    soldier.damage->onDeath.push_back({manager, [&calls] { ++calls; }});
    rig.player->onDeath.push_back({manager, [&calls] { ++calls; }});
    engine::destroy(gm);
    // Checked with no frame in between: the hook must read as empty as soon as its owner is
    // destroyed, so that the enemy falls back to the default death.
    EXPECT_FALSE(hooks().enemyDeath);
    soldier.damage->applyDamage(500, "");
    EXPECT_FALSE(soldier.enemy->alive) << "the framework's own death ran instead";
    rig.player->applyDamage(500);
    EXPECT_TRUE(rig.player->isDead());
    run(0.1);
    EXPECT_EQ(calls, 0);
}

TEST_F(EnemyDeath, DefaultDeathFallsAndRemovesTheCorpse) {
    // Removes the fixture's hook, so the default death is reached without its help.
    hooks().enemyDeath = nullptr;
    // One second lying and half a second sinking: after 0.8 seconds the body is still there, and
    // after 1.8 it must be gone.
    soldier.corpse->delay = 1;
    soldier.corpse->sinkTime = 0.5f;
    soldier.damage->applyDamage(500, "");
    EXPECT_FALSE(soldier.enemy->alive);
    EXPECT_EQ(soldier.anim->getInteger("AnimState"), 10);
    ASSERT_EQ(soldier.anim->firedTriggers().size(), 1u);
    const std::string trig = soldier.anim->firedTriggers()[0];
    // Any of the three death animations may be picked, so the test accepts each of them.
    EXPECT_TRUE(trig == "Die1" || trig == "Die2" || trig == "Die3") << trig;
    EXPECT_TRUE(soldier.corpse->enabled());
    engine::ObjectRef ref(soldier.object);
    const engine::Quat standing = soldier.object->transform().rotation();
    run(0.8);
    EXPECT_EQ(soldier.anim->fallProgress(), 1.0f);
    // The dot product of two rotations is the cosine of half the angle between them, so below 0.99
    // means a turn of more than about 16 degrees. The absolute value is needed because a
    // quaternion and its negative are the same rotation.
    EXPECT_LT(std::abs(glm::dot(standing, soldier.object->transform().rotation())), 0.99f) << "the body fell";
    run(1.0);
    EXPECT_FALSE(ref) << "the corpse was removed";
}

TEST_F(EnemyDeath, AnimationStoreRejectsUnknownNames) {
    engine::LogCapture log;
    soldier.anim->setInteger("Speed", 3);
    soldier.anim->setTrigger("Die4");
    // An unknown name must not create a parameter: reading it back still gives 0.
    EXPECT_EQ(soldier.anim->getInteger("Speed"), 0);
    EXPECT_TRUE(soldier.anim->firedTriggers().empty());
    EXPECT_EQ(soldier.anim->deathPose(), 0);
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "Animation parameter \"Die4\" does not exist"), 1u);
}

TEST_F(EnemyDeath, MineKillsInsideItsRadiusOnly) {
    // The soldiers and the mine stand at x = 20, well away from the fixture's own soldier at x =
    // 0.
    EnemyParts near = enemy(Vec3(20, 0, 3));
    EnemyParts far = enemy(Vec3(20, 0, -8));
    GameObject* m = GameObject::create("Mine");
    m->transform().setPosition(Vec3(20, 0, 0));
    auto* trigger = m->addComponent<engine::SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 0.5f;
    // Two different radii: 0.5 is how near a foot must come to set the mine off, 5 is how far it
    // kills. The far soldier, 8 away, is outside both.
    m->addComponent<Mine>()->radius = 5;
    engine::ObjectRef mineRef(m);
    frame();
    // The near soldier walks onto the mine.
    near.object->transform().setPosition(Vec3(20, 0, 0.3f));
    // Setting the position only places him; the tiny downward step makes the controller move at
    // the new spot, where it overlaps the trigger.
    near.object->getComponent<engine::CharacterController>()->move(Vec3(0, -0.01f, 0));
    run(0.6);
    EXPECT_FALSE(mineRef) << "went off and was removed";
    EXPECT_TRUE(near.damage->isDead());
    EXPECT_FALSE(far.damage->isDead());
    EXPECT_EQ(far.damage->hitPoints, far.damage->maxHitPoints);
}

TEST_F(EnemyDeath, BarrelsChainAndDamageAroundThem) {
    auto barrel = [](const Vec3& at) {
        GameObject* b = GameObject::create("ExplosiveBarrel");
        b->transform().setPosition(at);
        b->addComponent<engine::CapsuleCollider>()->height = 1.2f;
        return b->addComponent<ExplosiveBarrel>();
    };
    // The barrels stand 4 apart and the soldier 2 from the first. They are held by reference
    // because each one disappears when it goes off.
    engine::ObjectRef first(&barrel(Vec3(0, 0.6f, 8))->gameObject());
    engine::ObjectRef second(&barrel(Vec3(4, 0.6f, 8))->gameObject());
    frame();
    shoot(Vec3(0, 0.6f, 8), 40);
    EXPECT_TRUE(first) << "a short fuse first";
    run(0.12);
    EXPECT_FALSE(first);
    // The second barrel must outlast the first: the blast lights its fuse and does not set it off
    // in the same instant.
    EXPECT_TRUE(second);
    run(0.3);
    EXPECT_FALSE(second);
    EXPECT_TRUE(soldier.damage->isDead());
    // Two blasts went off near the soldier, yet his death is reported once, and as a body kill.
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0], "");
}

} // namespace
} // namespace shooter::testing
