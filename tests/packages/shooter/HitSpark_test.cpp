// Bullet strikes leave a short-lived spark (or a puff on a soldier) at the point hit.
#include "ShooterFixture.h"

#include "engine/core/Objects.h"
#include "engine/render/Light.h"
#include "packages/shooter/HitSpark.h"

namespace shooter::testing {
namespace {

TEST_F(ShooterTest, AShotIntoAWallThrowsSparksOffItThatSoonGo) {
    floor();
    GameObject* wall = GameObject::create("Wall");
    wall->transform().setPosition(Vec3(0, 1, 6));
    // The box is half a metre thick and centred at z = 6, so the face towards the player is at 6 -
    // 0.25 = 5.75.
    wall->addComponent<engine::BoxCollider>()->size = Vec3(6, 3, 0.5f);
    PlayerRig rig = player();
    frame();
    // Press and hold are both set for a single frame, as a short click would set them.
    engine::input().firePressed = true;
    engine::input().fireHeld = true;
    frame();
    engine::input().fireHeld = false;
    GameObject* spark = engine::find("Hit Spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_NEAR(spark->transform().position().z, 5.75f, 0.1f) << "on the wall's face";
    EXPECT_NE(spark->getComponentInChildren<engine::Light>(), nullptr) << "sparks glow";
    // Copied before the next frame, because the piece moves and its old place is needed for the
    // comparison.
    const Vec3 before = spark->child(0)->transform().position();
    frame();
    EXPECT_LT(spark->child(0)->transform().position().z, before.z) << "thrown back towards the shooter";
    run(0.3);
    // Looked up again by name, as the pointer held above may no longer be valid once the spark has
    // gone.
    EXPECT_EQ(engine::find("Hit Spark"), nullptr);
}

TEST_F(ShooterTest, ASoldierHitGivesAPuffWithoutAGlow) {
    // Spawned directly, with no shot fired; the last argument selects the soldier's puff instead
    // of the wall's sparks.
    GameObject* puff = HitSpark::spawn(Vec3(0, 1.2f, 0), Vec3(0, 0, -1), true);
    EXPECT_EQ(puff->getComponentInChildren<engine::Light>(), nullptr);
    EXPECT_GT(puff->childCount(), 2);
}

} // namespace
} // namespace shooter::testing
