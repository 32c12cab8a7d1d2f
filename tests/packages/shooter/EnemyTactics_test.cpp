// The soldiers' decisions in small levels: who gets alerted, flanking a player who holds his place,
// searching where he was last seen, and never hurting him through a wall.
#include "ShooterFixture.h"

#include "engine/core/Objects.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"

namespace shooter::testing {
namespace {

GameObject* wallAt(const Vec3& centre, const Vec3& size) {
    GameObject* wall = GameObject::create("Wall");
    wall->transform().setPosition(centre);
    wall->addComponent<engine::BoxCollider>()->size = size;
    return wall;
}

// Stands where he is, hearing nothing: only what he sees and what he is told moves him.
void holdPost(Enemy& e) {
    e.destinations = {engine::ObjectRef(&e.gameObject())};
    e.hearingRange = 0;
}

enum class Trigger { Sight, Gunfire, Hit };

struct AlertCase {
    const char* name;
    Trigger trigger;
};
inline void PrintTo(const AlertCase& c, std::ostream* os) {
    *os << c.name;
}

class EnemyAlert : public ShooterTest, public ::testing::WithParamInterface<AlertCase> {};

// The first soldier to notice the player, however he did, tells those within his alert radius and
// nobody further off. Both listeners face away from the player and hear nothing themselves.
TEST_P(EnemyAlert, TellsOnlyThoseNearHim) {
    const AlertCase& c = GetParam();
    floor();
    PlayerRig rig = player(Vec3(0, 0, 20), 6);
    rig.player->hitPoints = rig.player->maxHitPoints = 1e6f;
    // The spotter faces the player only when he is to see him.
    EnemyParts spotter = enemy(Vec3(0), c.trigger == Trigger::Sight ? 0 : 180, true);
    spotter.enemy->destinations = {spotter.object};
    spotter.enemy->alertRadius = 15;
    if (c.trigger != Trigger::Gunfire) spotter.enemy->hearingRange = 0;
    EnemyParts near = enemy(Vec3(8, 0, 0), 180, true);
    EnemyParts far = enemy(Vec3(-30, 0, 0), 180, true);
    holdPost(*near.enemy);
    holdPost(*far.enemy);
    run(0.6);
    if (c.trigger != Trigger::Sight) {
        ASSERT_EQ(near.enemy->state(), EnemyState::Patrol) << "nothing yet";
    }
    switch (c.trigger) {
    case Trigger::Sight:
        break;
    case Trigger::Gunfire: // a shot fired away from everyone
        engine::input().fireHeld = true;
        frame();
        engine::input().fireHeld = false;
        break;
    case Trigger::Hit:
        spotter.damage->applyDamage(10, "");
        break;
    }
    run(0.6);
    EXPECT_NE(spotter.enemy->state(), EnemyState::Patrol);
    EXPECT_NE(near.enemy->state(), EnemyState::Patrol) << "8 m off: told";
    EXPECT_EQ(far.enemy->state(), EnemyState::Patrol) << "30 m off: not told";
    run(1.5);
    EXPECT_TRUE(near.enemy->seesPlayer()) << "the one told turns to where the player is";
    EXPECT_FALSE(far.enemy->seesPlayer());
}

INSTANTIATE_TEST_SUITE_P(Triggers, EnemyAlert,
                         ::testing::Values(AlertCase{"sight", Trigger::Sight}, AlertCase{"gunfire", Trigger::Gunfire},
                                           AlertCase{"hit", Trigger::Hit}),
                         [](const auto& info) { return std::string(info.param.name); });

// The player crouches behind a wall the soldiers know he is behind. With a mesh and without one,
// one soldier (and only one) leaves the straight way in for a point off to the side, from where he
// sees round the wall.
class EnemyFlank : public ShooterTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EnemyFlank, OneSoldierFlanksAPlayerWhoHoldsHisPlace) {
    const bool mesh = GetParam();
    floor();
    wallAt(Vec3(0, 1.5f, 3), Vec3(12, 3, 0.6f));
    PlayerRig rig = player(Vec3(0), 6);
    rig.player->hitPoints = rig.player->maxHitPoints = 1e6f;
    if (!mesh) engine::setNavigationLayers(0);
    EnemyParts a = enemy(Vec3(-1.5f, 0, 24), 180, true);
    EnemyParts b = enemy(Vec3(1.5f, 0, 24), 180, true);
    for (auto* e : {&a, &b}) {
        holdPost(*e->enemy);
        e->enemy->flankAfter = 2;
        e->enemy->forgetTime = 30;
        e->enemy->attackRange = 30;
    }
    run(0.5);
    ASSERT_EQ(engine::navigation() != nullptr, mesh);
    a.enemy->receiveAlert(Vec3(0));
    b.enemy->receiveAlert(Vec3(0));
    bool flanked = false, bothAtOnce = false, sawHim = false;
    float widest = 0;
    for (int i = 0; i < 60 * 12; ++i) {
        frame();
        const bool fa = a.enemy->state() == EnemyState::Flank, fb = b.enemy->state() == EnemyState::Flank;
        flanked |= fa || fb;
        bothAtOnce |= fa && fb;
        for (auto* e : {&a, &b}) {
            widest = std::max(widest, std::abs(e->object->transform().position().x));
            sawHim |= e->enemy->seesPlayer();
        }
    }
    EXPECT_TRUE(flanked);
    EXPECT_FALSE(bothAtOnce) << "one flanker at a time";
    EXPECT_GT(widest, 6.5f) << "went round the end of the wall";
    EXPECT_TRUE(sawHim) << "from the side he sees the player";
    if (!mesh) engine::setNavigationLayers(engine::Physics::kDefaultRaycastLayers & ~(1 << kEnemyLayer));
}

INSTANTIATE_TEST_SUITE_P(Navigation, EnemyFlank, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "OnTheMesh" : "WithoutAMesh"; });

// The flanker holds his place only while he can use it: once he dies, is switched off or is
// destroyed, the place is free for another soldier, with nobody giving it back for him.
TEST_F(ShooterTest, AFlankerWhoGoesLeavesThePlaceFree) {
    const struct {
        const char* how;
        void (*leave)(const EnemyParts&);
    } cases[] = {
        {"dies", [](const EnemyParts& e) { e.damage->applyDamage(1e6f, ""); }},
        {"is switched off", [](const EnemyParts& e) { e.enemy->setEnabled(false); }},
        {"is hidden", [](const EnemyParts& e) { e.object->setActive(false); }},
        {"is destroyed", [](const EnemyParts& e) { engine::destroy(e.object); }},
    };
    floor();
    wallAt(Vec3(0, 1.5f, 3), Vec3(12, 3, 0.6f));
    PlayerRig rig = player(Vec3(0), 6);
    rig.player->hitPoints = rig.player->maxHitPoints = 1e6f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        EnemyParts e = enemy(Vec3(0, 0, 24), 180, true);
        holdPost(*e.enemy);
        e.enemy->flankAfter = 0;
        e.enemy->forgetTime = 30;
        e.enemy->receiveAlert(Vec3(0));
        for (int i = 0; i < 60 * 5 && e.enemy->state() != EnemyState::Flank; ++i)
            frame();
        ASSERT_EQ(e.enemy->state(), EnemyState::Flank);
        EXPECT_EQ(shooterSystem().flanker(), e.enemy);
        const engine::ObjectRef soldier = e.object;
        c.leave(e);
        EXPECT_EQ(shooterSystem().flanker(), nullptr);
        frame();
        EXPECT_EQ(shooterSystem().flanker(), nullptr);
        if (soldier) engine::destroy(soldier.get());
        frame();
    }
}

// Seen, then gone: he goes to where he last saw the player, looks round there for his search time,
// then goes back to his round.
TEST_F(ShooterTest, EnemySearchesWhereHeLastSawThePlayer) {
    floor();
    PlayerRig rig = player(Vec3(0, 0, 14), 6);
    rig.player->hitPoints = rig.player->maxHitPoints = 1e6f;
    EnemyParts e = enemy(Vec3(0), 0, true);
    e.enemy->destinations = {e.object};
    e.enemy->searchTime = 5;
    e.enemy->flankAfter = 1e6f;
    run(1.0);
    ASSERT_TRUE(e.enemy->seesPlayer());
    const Vec3 lastSeen = rig.root->transform().position();
    rig.root->transform().setPosition(Vec3(80, 0, -80)); // out of sight range, behind him
    double searchFrom = -1, searchTo = -1;
    float straying = 0;
    for (int i = 0; i < 60 * 16; ++i) {
        frame();
        const double now = engine::Time::time();
        if (e.enemy->state() == EnemyState::Search) {
            if (searchFrom < 0) searchFrom = now;
            searchTo = now;
            straying = std::max(straying, glm::length(e.object->transform().position() - lastSeen));
        }
    }
    ASSERT_GE(searchFrom, 0) << "never searched";
    EXPECT_LT(straying, 8.0f) << "searched round the place he saw the player";
    EXPECT_NEAR(searchTo - searchFrom, 5.0, 0.5) << "for his search time";
    EXPECT_EQ(e.enemy->state(), EnemyState::Patrol) << "then back to his round";
}

// A soldier who knows where the player is, or saw him a moment ago, does him no harm through a
// wall: from the start, or when the wall comes between them while he is firing.
struct WallCase {
    const char* name;
    bool wallFirst;
};
inline void PrintTo(const WallCase& c, std::ostream* os) {
    *os << c.name;
}
class EnemyWall : public ShooterTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(EnemyWall, NeverHurtsThePlayerThroughAWall) {
    const WallCase& c = GetParam();
    floor();
    PlayerRig rig = player(Vec3(0, 0, 10), 6);
    rig.player->hitPoints = rig.player->maxHitPoints = 1e6f;
    EnemyParts e = enemy(Vec3(0), 0, true);
    e.enemy->destinations = {e.object};
    e.enemy->fireInterval = 0.05f;
    e.enemy->accuracy = 1;
    e.enemy->reactionTime = 0;
    e.enemy->flankAfter = 1e6f;
    e.enemy->walkSpeed = e.enemy->runSpeed = e.enemy->strafeSpeed = 0; // he stands his ground
    if (c.wallFirst) {
        wallAt(Vec3(0, 2, 5), Vec3(30, 4, 0.5f));
        run(0.3);
        e.enemy->receiveAlert(rig.root->transform().position());
    } else {
        run(1.5);
        ASSERT_LT(rig.player->hitPoints, 1e6f) << "in the open he hits";
        wallAt(Vec3(0, 2, 5), Vec3(30, 4, 0.5f));
        frame(); // the wall stands from the next physics step on
    }
    const float before = rig.player->hitPoints;
    run(4);
    EXPECT_EQ(rig.player->hitPoints, before);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnemyWall,
                         ::testing::Values(WallCase{"wall_from_the_start", true},
                                           WallCase{"wall_comes_between", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace shooter::testing
