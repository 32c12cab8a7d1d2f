#include "ShooterFixture.h"

namespace shooter::testing {
namespace {

// The player at the origin looks along +Z at eye height; a target's near surface sits `distance`
// ahead of the eye.
struct AutoFireCase {
    const char* name;
    float distance;
    bool enemy; // an enemy on layer 13; otherwise a box tagged "Metal"
    bool alive;
    bool flag;
    bool fires;
};
// Lets the test listing show the case by name.
inline void PrintTo(const AutoFireCase& c, std::ostream* os) {
    *os << c.name;
}

class AutoFire : public ShooterTest, public ::testing::WithParamInterface<AutoFireCase> {};

TEST_P(AutoFire, FiresOnlyAtItsTargets) {
    const AutoFireCase& c = GetParam();
    floor();
    PlayerRig rig = player(Vec3(0), 6);
    rig.player->autoFire = c.flag;
    Weapon* m4 = rig.gun(6);
    m4->bulletsLeft = m4->clipSize = 30;
    if (c.enemy) {
        // Capsule radius 0.4: its surface faces the player 0.4 before its axis.
        EnemyParts e = enemy(Vec3(0, 0, c.distance + 0.4f));
        e.enemy->alive = c.alive;
    } else {
        GameObject* metal = GameObject::create("Tank");
        metal->setTag("Metal");
        metal->transform().setPosition(Vec3(0, 1.5f, c.distance + 0.5f));
        metal->addComponent<engine::BoxCollider>()->size = Vec3(1, 1, 1);
    }
    run(0.5);
    EXPECT_EQ(m4->shotsFired() > 0, c.fires) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, AutoFire,
    ::testing::Values(AutoFireCase{"enemy at 29", 29, true, true, true, true},
                      AutoFireCase{"enemy at 31", 31, true, true, true, false},
                      AutoFireCase{"dead enemy at 10", 10, true, false, true, false},
                      AutoFireCase{"metal at 39", 39, false, true, true, true},
                      AutoFireCase{"metal at 41", 41, false, true, true, false},
                      AutoFireCase{"flag off, enemy at 10", 10, true, true, false, false},
                      AutoFireCase{"flag off, metal at 10", 10, false, true, false, false}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (auto& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ShooterTest, AutoFireIgnoresAnEnemyOffTheEnemyLayer) {
    floor();
    PlayerRig rig = player(Vec3(0), 6);
    rig.player->autoFire = true;
    EnemyParts e = enemy(Vec3(0, 0, 10.4f));
    e.object->setLayer(0);
    run(0.5);
    EXPECT_EQ(rig.gun(6)->shotsFired(), 0);
}

TEST_F(ShooterTest, AutoFireIsBlockedByAWallInFront) {
    floor();
    PlayerRig rig = player(Vec3(0), 6);
    rig.player->autoFire = true;
    enemy(Vec3(0, 0, 10.4f));
    GameObject* wall = GameObject::create("Wall");
    wall->transform().setPosition(Vec3(0, 1.5f, 5));
    wall->addComponent<engine::BoxCollider>()->size = Vec3(4, 4, 0.2f);
    run(0.5);
    EXPECT_EQ(rig.gun(6)->shotsFired(), 0);
}

} // namespace
} // namespace shooter::testing
