// A soldier with a skinned body: the animation parameters drive its animator.
#include "ShooterFixture.h"

#include "engine/anim/Animator.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/anim/ModelFixture.h"

namespace shooter::testing {
namespace {

class SkinnedSoldier : public ShooterTest {
  protected:
    void SetUp() override {
        floor();
        soldier = enemy(Vec3(0, 0, 10)); // facing -Z, his right towards -X
        GameObject* body = GameObject::create("Body", soldier.object);
        body->addComponent<engine::SkinnedMeshRenderer>()->setModel(testing_fixture::stickModel());
        animator = body->addComponent<engine::Animator>();
        soldier.anim->model = body;
        frame();
    }
    EnemyParts soldier;
    engine::Animator* animator = nullptr;
};

TEST_F(SkinnedSoldier, WalksAtTheSpeedAndDirectionHeMoves) {
    // A second of side steps to his right at 1.5 m/s.
    for (int i = 0; i < 60; ++i) {
        soldier.object->transform().translate(Vec3(-1.5f / 60, 0, 0));
        frame();
    }
    EXPECT_NEAR(animator->speed, 1.5f, 0.05f);
    EXPECT_NEAR(animator->direction, 90, 1);
    EXPECT_GT(animator->body()->weightOf("StrafeRight"), 0.9f);
    // Shooting raises the rifle and keeps him alert.
    EXPECT_FALSE(animator->alert);
    soldier.anim->setInteger("AnimState", AnimShoot);
    frame();
    EXPECT_TRUE(animator->alert);
    EXPECT_EQ(animator->aim, 1);
}

TEST_F(SkinnedSoldier, HitsReactByBodyPartAndSide) {
    engine::LogCapture log;
    Damage fromFront;
    fromFront.direction = Vec3(0, 0, 1); // travelling against his facing
    fromFront.point = soldier.object->transform().position() + Vec3(0, 1.7f, 0);
    soldier.anim->reactToHit(fromFront, "Head");
    frame();
    EXPECT_GT(animator->body()->weightOf("HitHeadFront"), 0.5f);
    // Low on the body from behind: the legs' reaction from the back (which this model lacks).
    Damage fromBehind;
    fromBehind.direction = Vec3(0, 0, -1);
    fromBehind.point = soldier.object->transform().position() + Vec3(0, 0.4f, 0);
    soldier.anim->reactToHit(fromBehind, "");
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "Animator on \"Body\" has no clip \"HitLegsBack\""), 1u);
}

TEST_F(SkinnedSoldier, TheDeathTriggerPlaysItsClipInsteadOfTippingOver) {
    const engine::Quat standing = soldier.object->transform().rotation();
    soldier.anim->setTrigger("Die1");
    run(0.8);
    EXPECT_TRUE(animator->body()->falling());
    EXPECT_EQ(soldier.anim->deathPose(), 1);
    EXPECT_EQ(soldier.anim->fallProgress(), 1.0f);
    EXPECT_EQ(soldier.object->findPath("Body")->transform().rotation(), standing);
    soldier.anim->playAction("Fire"); // the dead do not fire
    frame();
    EXPECT_EQ(animator->body()->weightOf("Fire"), 0);
}

} // namespace
} // namespace shooter::testing
