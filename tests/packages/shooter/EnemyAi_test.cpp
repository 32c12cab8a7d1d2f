/*
 * Puts a guard and a player into a small scene, lets simulated time pass and reads from the
 * guard's state what he made of it. The tests follow him from noticing by sight or sound, through
 * fighting and hiding, to death. Each one builds its objects first, then overrides the fields that
 * would add chance or a second cause, and only then runs the clock. Where the state alone would
 * prove little, positions, shot counts and rays through the physics world back it up.
 */
#include "ShooterFixture.h"

#include "engine/physics/Physics.h"

namespace shooter::testing {
namespace {

// A guard at the origin facing +Z (yaw 0); the player stands somewhere and holds still.
struct SightCase {
    const char* name;
    Vec3 player;
    bool wall; // a wall halfway between
    bool notices;
};
// Lets the test listing show the case by name.
inline void PrintTo(const SightCase& c, std::ostream* os) {
    *os << c.name;
}

class EnemySight : public ShooterTest, public ::testing::WithParamInterface<SightCase> {};

// One second is allowed for noticing; anything but Patrol counts as noticed, whichever state the
// guard has moved on to.
TEST_P(EnemySight, NoticesThePlayerOnlyInViewAndInRange) {
    const SightCase& c = GetParam();
    floor();
    PlayerRig rig = player(c.player, 0);
    EnemyParts e = enemy(Vec3(0), 0, true);
    e.enemy->destinations = {e.object}; // stays put
    // With hearing off, a case can't pass because of a sound the player makes.
    e.enemy->hearingRange = 0;
    if (c.wall) {
        GameObject* wall = GameObject::create("Wall");
        // For a player at z = 20 the wall stands at z = 10, 6 wide and reaching up to 3.5, which
        // covers the line between the two.
        wall->transform().setPosition(c.player * 0.5f + Vec3(0, 1.5f, 0));
        wall->addComponent<engine::BoxCollider>()->size = Vec3(6, 4, 0.3f);
    }
    run(1.0);
    EXPECT_EQ(e.enemy->state() != EnemyState::Patrol, c.notices) << c.name;
}

// The cases come in pairs around a limit: 20 against 40 ahead for the range, and 15 against 2
// behind, where being close is enough without being in view. The one to the side stands at 45
// degrees, about 21 away.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnemySight,
    ::testing::Values(SightCase{"ahead", Vec3(0, 0, 20), false, true},
                      SightCase{"ahead beyond sight range", Vec3(0, 0, 40), false, false},
                      SightCase{"behind", Vec3(0, 0, -15), false, false},
                      SightCase{"close behind", Vec3(0, 0, -2), false, true},
                      SightCase{"to the side inside the cone", Vec3(15, 0, 15), false, true},
                      SightCase{"behind a wall", Vec3(0, 0, 20), true, false}),
    [](const auto& info) {
        // Test names may hold just letters, digits and underscores, so "close behind" becomes
        // "close_behind". The cast matters because isalnum is undefined for negative char values.
        std::string n = info.param.name;
        for (auto& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ShooterTest, EnemyHearsAShotWithinItsHearingRange) {
    floor();
    PlayerRig rig = player(Vec3(0), 6);
    rig.player->setLook(90, 0); // away from both
    // Both guards face -Z, away from the player, so the shot can be heard but neither party sees
    // the other.
    EnemyParts nearGuard = enemy(Vec3(0, 0, -20), 180, true);
    EnemyParts farGuard = enemy(Vec3(0, 0, -60), 180, true);
    for (auto* g : {&nearGuard, &farGuard})
        g->enemy->destinations = {g->object};
    run(0.5);
    EXPECT_EQ(nearGuard.enemy->state(), EnemyState::Patrol);
    // The trigger is held for one frame; the second frame gives the guards their turn to react.
    engine::input().fireHeld = true;
    frame();
    engine::input().fireHeld = false;
    frame();
    EXPECT_EQ(nearGuard.enemy->state(), EnemyState::Chase);
    EXPECT_EQ(farGuard.enemy->state(), EnemyState::Patrol);
    run(2.0);
    // He started 20 away, so less than 19 means he has really set off towards the sound.
    EXPECT_LT(glm::length(nearGuard.object->transform().position()), 19) << "comes to look";
}

TEST_F(ShooterTest, EnemyShootsWithLimitedAccuracyAndStrafes) {
    floor();
    PlayerRig rig = player(Vec3(0, 0, 12), 0);
    // Enough health to outlast 30 seconds of fire. At 1 damage a shot, the health lost is the
    // number of hits, and a float near a million still counts whole steps exactly.
    rig.player->hitPoints = rig.player->maxHitPoints = 1e6f;
    EnemyParts e = enemy(Vec3(0), 0, true);
    // At 0.2 between shots, 30 seconds hold about 150 at most; asking for more than 60 leaves room
    // for noticing and pauses.
    e.enemy->fireInterval = 0.2f;
    e.enemy->shotDamage = 1;
    e.enemy->accuracy = 0.5f;
    run(30);
    const int shots = e.enemy->shotsFired();
    const float hits = 1e6f - rig.player->hitPoints;
    ASSERT_GT(shots, 60);
    EXPECT_EQ(e.enemy->state(), EnemyState::Attack);
    // 12 units away: a hit chance near 0.5 * 10/12; misses miss by degrees.
    EXPECT_GT(hits / shots, 0.25f);
    // The expected rate is about 0.42, so the band from 0.25 to 0.65 allows for chance but
    // excludes a guard who always or hardly ever hits.
    EXPECT_LT(hits / shots, 0.65f);
    EXPECT_GT(std::abs(e.object->transform().position().x), 0.05f) << "moved sideways while fighting";
}

TEST_F(ShooterTest, HurtEnemyTakesCoverOutOfSight) {
    floor();
    PlayerRig rig = player(Vec3(0, 0, 15), 0);
    rig.player->hitPoints = 1e6f;
    // Pillars around the guard give him places to hide.
    for (int i = 0; i < 8; ++i) {
        // 0.785 is about an eighth of a turn in radians, so the eight pillars form an even ring of
        // radius 4.
        const float a = static_cast<float>(i) * 0.785f;
        GameObject* pillar = GameObject::create("Pillar");
        pillar->transform().setPosition(Vec3(std::cos(a) * 4, 1.5f, std::sin(a) * 4));
        pillar->addComponent<engine::BoxCollider>()->size = Vec3(1.5f, 3, 1.5f);
    }
    EnemyParts e = enemy(Vec3(0), 0, true);
    e.enemy->coverChance = 1;
    // Longer than the 2.5 seconds run after the hit, so he is still hiding when the line of sight
    // is checked.
    e.enemy->coverTime = 3;
    run(0.5);
    e.damage->applyDamage(60, "");
    EXPECT_EQ(e.enemy->state(), EnemyState::Cover);
    run(2.5);
    const Vec3 eye = e.enemy->eyePosition();
    const Vec3 to = rig.player->eyePosition() - eye;
    engine::QueryOptions opt;
    // The ray starts at the guard's own eye and would otherwise meet his colliders first.
    opt.ignore = e.object;
    auto hit =
        engine::Physics::raycast(eye, to, glm::length(to), engine::Physics::kDefaultRaycastLayers, opt);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Pillar") << "hidden from the player";
}

TEST_F(ShooterTest, DeadEnemyStopsAndNoLongerBlocks) {
    floor();
    PlayerRig rig = player(Vec3(0, 0, 10), 0);
    EnemyParts e = enemy(Vec3(0), 0, true);
    run(0.5);
    e.damage->applyDamage(500, "");
    EXPECT_EQ(e.enemy->state(), EnemyState::Dead);
    // Recorded after the death, so any later shot or step shows up as a difference.
    const int shots = e.enemy->shotsFired();
    const Vec3 at = e.object->transform().position();
    run(2);
    EXPECT_EQ(e.enemy->shotsFired(), shots);
    EXPECT_EQ(e.object->transform().position(), at);
    // The ray crosses the spot where he stood and ends at z = 5, short of the player at z = 10, so
    // nothing else can stop it.
    EXPECT_FALSE(engine::Physics::raycast(Vec3(0, 1, -5), Vec3(0, 0, 1), 10))
        << "shots pass through the body";
}

} // namespace
} // namespace shooter::testing
