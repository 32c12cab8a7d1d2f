// Aim assist for touch: the look slows over a body part and is drawn toward the nearest one while
// the player moves, never through a wall, and only for a thumb on the touch controls.
#include "ShooterFixture.h"

#include "packages/shooter/AimAssist.h"

#include "engine/core/Objects.h"

namespace shooter::testing {
namespace {

using engine::Vec2;
using Part = AimAssist::Part;

TEST(AimAssist, SlowsOverAPartAndPullsGentlyTowardTheNearest) {
    const float dt = 1.0f / 60;
    const struct Case {
        const char* name;
        Vec2 look;
        std::vector<Part> parts;
        bool moving;
        Vec2 expected;
    } cases[] = {
        {"nothing in sight", {2, 1}, {}, true, {2, 1}},
        {"on a part: slower, and a little toward its centre", {2, 0}, {{{0.5f, 0}, 1}}, true, {1.1f + 0.025f, 0}},
        {"near a part: no slowdown, the pull alone", {2, 0}, {{{3, 0}, 1}}, true, {2 + 0.15f * 8 / 9, 0}},
        {"beyond reach: nothing", {2, 0}, {{{6, 0}, 1}}, true, {2, 0}},
        {"standing still: no aim of its own", {0, 0}, {{{0.5f, 0.5f}, 1}}, false, {0, 0}},
        {"the nearer of two parts pulls", {0, 0}, {{{0, 3}, 0.5f}, {{-1, 0}, 0.5f}}, true, {-0.05f, 0}},
    };
    const AimAssist assist;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 got = assist.assisted(c.look, c.parts, c.moving, dt);
        EXPECT_NEAR(got.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-4f);
    }
    AimAssist off;
    off.enabled = false;
    EXPECT_EQ(off.assisted({2, 0}, {{{0.5f, 0}, 1}}, true, dt), Vec2(2, 0));
}

TEST(AimAssist, YawAndPitchFollowThePlayersAim) {
    EXPECT_NEAR(yawPitchTo(Vec3(0), Vec3(0, 0, 5)).x, 0, 1e-4f);
    EXPECT_NEAR(yawPitchTo(Vec3(0), Vec3(5, 0, 5)).x, 45, 1e-4f);
    EXPECT_NEAR(yawPitchTo(Vec3(0), Vec3(0, 5, 5)).y, 45, 1e-4f);
}

// A player walking forward past a soldier a little to his right, thumb on the touch controls: the
// view turns toward the soldier unless a wall stands between, the finger is a mouse, or the
// assist is switched off.
TEST_F(ShooterTest, TouchAimIsDrawnTowardAVisibleEnemyOnly) {
    const struct {
        const char* name;
        bool wall, touch, assist, turns;
    } cases[] = {
        {"in sight, by touch", false, true, true, true},
        {"behind a wall", true, true, true, false},
        {"a mouse or controller", false, false, true, false},
        {"switched off", false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::input() = {};
        std::vector<GameObject*> made{floor()};
        PlayerRig rig = player(Vec3(0));
        rig.player->aimAssist = c.assist;
        made.push_back(rig.root);
        made.push_back(enemy(Vec3(0.9f, 0, 12), 180, /*thinking*/ true).object);
        if (c.wall) {
            GameObject* wall = GameObject::create("Wall");
            wall->transform().setPosition(Vec3(0, 1.5f, 5));
            wall->addComponent<engine::BoxCollider>()->size = Vec3(4, 4, 0.2f);
            made.push_back(wall);
        }
        frame();
        const float before = rig.player->yaw();
        for (int i = 0; i < 30; ++i) {
            engine::input().move = Vec2(0, 1);
            engine::input().touchHeld = c.touch;
            frame();
        }
        const float turned = rig.player->yaw() - before;
        if (c.turns)
            EXPECT_GT(turned, 0.5f);
        else
            EXPECT_NEAR(turned, 0, 1e-4f);
        for (GameObject* o : made)
            engine::destroy(o);
        frame();
    }
}

} // namespace
} // namespace shooter::testing
