// Climb zones: forward input climbs, backward climbs down, and the climb ends with the zone.
#include "ShooterFixture.h"

#include "packages/shooter/ClimbZone.h"

namespace shooter::testing {
namespace {

// Shared setup for the climbing tests: the ladder zone is a trigger, so the player can stand
// inside it, and `zone` is kept so that a test can switch it off in mid-climb.
class Climb : public ShooterTest {
  protected:
    // A 6 m tower face at z = 2 with a climb zone in front of it.
    void SetUp() override {
        floor();
        GameObject* tower = GameObject::create("Tower");
        tower->transform().setPosition(Vec3(0, 3, 4));
        tower->addComponent<engine::BoxCollider>()->size = Vec3(4, 6, 4);
        GameObject* z = GameObject::create("Ladder");
        // The zone spans z 1.2 to 2.0 and y 0 to 6.4: it meets the tower face and reaches 0.4
        // above the top. The player starts at its outer edge.
        z->transform().setPosition(Vec3(0, 3.2f, 1.6f));
        zone = z->addComponent<engine::BoxCollider>();
        zone->isTrigger = true;
        zone->size = Vec3(4, 6.4f, 0.8f);
        z->addComponent<ClimbZone>();
        rig = player(Vec3(0, 0, 1.2f));
    }
    float height() const { return rig.player->transform().position().y; }
    engine::BoxCollider* zone = nullptr;
    PlayerRig rig;
};

TEST_F(Climb, ForwardClimbsBackwardClimbsDownAndStillHangs) {
    engine::input().move = engine::Vec2(0, 1);
    run(1);
    EXPECT_TRUE(rig.player->climbing());
    EXPECT_NEAR(height(), rig.player->climbSpeed * 1, 0.1f) << "at the climbing speed";
    engine::input().move = engine::Vec2(0, 0);
    // Read after the input is released, so the next second measures hanging alone.
    const float held = height();
    run(1);
    EXPECT_NEAR(height(), held, 0.01f) << "no gravity on the wall";
    engine::input().move = engine::Vec2(0, -1);
    run(0.5);
    EXPECT_LT(height(), held - 0.8f);
}

TEST_F(Climb, SwitchingTheZoneOffDropsThePlayer) {
    engine::input().move = engine::Vec2(0, 1);
    run(1);
    // The player must be well off the ground first, or the height check at the end would pass
    // without a fall.
    ASSERT_GT(height(), 1.5f);
    zone->setEnabled(false);
    engine::input().move = engine::Vec2(0, 0);
    run(1.5);
    EXPECT_FALSE(rig.player->climbing());
    EXPECT_LT(height(), 0.1f);
}

} // namespace
} // namespace shooter::testing
