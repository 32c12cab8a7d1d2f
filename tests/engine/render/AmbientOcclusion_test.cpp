// The baked corner darkening: the ground at the foot of a wall, in a corner and between crates is
// darker than open ground, tops are open to the sky, and the top height says what stands overhead.
#include "engine/render/AmbientOcclusion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

using namespace engine;

// A unit box scaled to `size`, its base at height `bottom`, centred on (x, z), turned `yaw` degrees.
OcclusionSolid box(float x, float z, Vec3 size, float bottom = 0, float yaw = 0) {
    Mat4 m = glm::translate(Mat4(1), Vec3(x, bottom + size.y / 2, z));
    m = glm::rotate(m, glm::radians(yaw), Vec3(0, 1, 0));
    m = glm::scale(m, size);
    return {m, Vec3(-0.5f), Vec3(0.5f)};
}

// A yard: ground, a wall along x = 0 with a second one meeting it at z = 0 (a corner), two crates
// 0.6 m apart, and a truck body standing 1 m clear of the ground.
std::vector<OcclusionSolid> yard() {
    return {box(0, 0, {40, 0.2f, 40}, -0.2f),     box(0, 5, {0.4f, 4, 10}),   box(5, 0, {10, 4, 0.4f}),
            box(-10, -8, {1, 1, 1}),              box(-8.4f, -8, {1, 1, 1}), box(10, -10, {2, 1.5f, 4}, 1)};
}

TEST(AmbientOcclusion, CornersWallFeetAndGapsAreDarkerThanOpenGround) {
    const OcclusionMap m = bakeOcclusion(yard(), 0.25f, 2.5f, 0.8f);
    ASSERT_FALSE(m.empty());
    const float open = m.lightAt(-12, 12);
    const float foot = m.lightAt(-0.4f, 6);
    const float metreOut = m.lightAt(-1.2f, 6);
    const float farOut = m.lightAt(-4, 6);
    const float corner = m.lightAt(0.45f, 0.45f);
    const float gap = m.lightAt(-9.2f, -8);
    EXPECT_GT(open, 0.97f) << "nothing near";
    EXPECT_LT(foot, 0.8f);
    EXPECT_LT(foot, metreOut);
    EXPECT_LT(metreOut, farOut) << "darker the nearer the wall";
    EXPECT_GT(farOut, 0.9f) << "beyond the reach nothing darkens";
    EXPECT_LT(corner, foot) << "two walls hide more sky than one";
    EXPECT_LT(gap, 0.85f) << "between the crates";
    EXPECT_GT(m.lightAt(0, 8), 0.97f) << "the top of the wall sees the whole sky";
}

TEST(AmbientOcclusion, TheTopHeightSaysWhatStandsOverEachPoint) {
    const OcclusionMap m = bakeOcclusion(yard(), 0.25f, 2.5f, 0.8f);
    const struct {
        const char* what;
        float x, z, top;
    } cases[] = {
        {"open ground", -12, 12, 0},
        {"on the wall", 0, 5, 4},
        {"on a crate", -10, -8, 1},
        {"under the truck body: its top, high over the ground", 10, -10, 2.5f},
        {"beside the truck", 12.5f, -10, 0},
    };
    for (const auto& k : cases)
        EXPECT_NEAR(m.topAt(k.x, k.z), k.top, m.heightStep) << k.what;
}

TEST(AmbientOcclusion, TurnedAndThinSolidsMarkTheirOwnFootprint) {
    // A wall turned 45 degrees: its corner of the bounding square stays open ground. A sheet thinner
    // than a texel still stands; a lamp post is left out (it would stamp a star round its foot).
    const OcclusionMap m = bakeOcclusion({box(0, 0, {40, 0.2f, 40}, -0.2f), box(0, 0, {6, 3, 0.5f}, 0, 45),
                                          box(8, 8, {4, 2, 0.1f}), box(-8, 8, {0.16f, 4.4f, 0.16f})},
                                         0.25f, 2.5f, 0.8f);
    EXPECT_NEAR(m.topAt(1.2f, -1.2f), 3, m.heightStep) << "on the turned wall";
    EXPECT_NEAR(m.topAt(1.8f, 1.8f), 0, m.heightStep) << "inside its bounds, off the wall";
    EXPECT_NEAR(m.topAt(8, 8), 2, m.heightStep) << "the thin sheet";
    EXPECT_NEAR(m.topAt(-8, 8), 0, m.heightStep) << "the post";
    EXPECT_GT(m.lightAt(-8.5f, 8), 0.97f) << "nothing darkens round the post";
}

TEST(AmbientOcclusion, NothingToBakeGivesAnEmptyMapThatDarkensNothing) {
    const OcclusionMap none = bakeOcclusion({}, 0.25f, 2.5f, 0.8f);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.lightAt(0, 0), 1);
    // A level far larger than the texel limit is baked with coarser texels, not a huge map.
    const OcclusionMap huge = bakeOcclusion({box(0, 0, {4000, 0.2f, 4000}, -0.2f)}, 0.25f, 2.5f, 0.8f, 512);
    EXPECT_LE(huge.width, 512);
    EXPECT_LE(huge.depth, 512);
    EXPECT_GT(huge.lightAt(0, 0), 0.97f);
}

TEST(AmbientOcclusion, TheComponentBakesTheShownOpaqueMeshesBeneathIt) {
    Runtime rt{RuntimeOptions{}};
    GameObject* level = GameObject::create("Level");
    auto* ao = level->addComponent<AmbientOcclusion>();
    auto add = [&](const char* name, Vec3 at, Vec3 scale, bool unlit, float alpha) {
        GameObject* o = GameObject::create(name, level);
        auto* r = o->addComponent<MeshRenderer>();
        r->material.unlit = unlit;
        r->material.color.a = alpha;
        o->transform().setPosition(at);
        o->transform().setLocalScale(scale);
        return o;
    };
    add("Ground", {0, -0.1f, 0}, {30, 0.2f, 30}, false, 1);
    add("Wall", {0, 2, 0}, {0.4f, 4, 10}, false, 1);
    add("Glow", {6, 2, 0}, {1, 4, 1}, true, 1);   // unlit: a light, not a solid
    add("Glass", {-6, 2, 0}, {1, 4, 1}, false, 0.5f);
    GameObject* hidden = add("Hidden", {0, 2, 8}, {1, 4, 1}, false, 1);
    hidden->setActive(false);
    EXPECT_EQ(AmbientOcclusion::current(), ao);
    const OcclusionMap& m = ao->map();
    EXPECT_NEAR(m.topAt(0, 0), 4, m.heightStep);
    for (Vec2 p : {Vec2(6, 0), Vec2(-6, 0), Vec2(0, 8)})
        EXPECT_NEAR(m.topAt(p.x, p.y), 0, m.heightStep) << p.x << "," << p.y;
    const uint64_t first = m.version;
    EXPECT_EQ(ao->map().version, first) << "baked once";
    level->setActive(false);
    EXPECT_EQ(AmbientOcclusion::current(), nullptr);
    level->setActive(true);
    EXPECT_GT(ao->map().version, first) << "shown again: baked anew";
}

} // namespace
