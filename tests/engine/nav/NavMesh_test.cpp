// Navigation meshes built from the physics world: walks go round walls and thin fences, never
// through them, bend only at corners, and crowd agents keep apart.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using engine::GameObject;
using engine::Vec3;

class NavMeshTest : public ::testing::Test {
  protected:
    GameObject* box(const Vec3& centre, const Vec3& size, float yaw = 0) {
        GameObject* o = GameObject::create("Box");
        o->transform().setPosition(centre);
        o->transform().setRotation(glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0)));
        auto* c = o->addComponent<engine::BoxCollider>();
        c->size = size;
        c->refresh();
        return o;
    }
    // A 30 x 30 yard whose top is at height 0.
    void ground() { box(Vec3(0, -0.5f, 0), Vec3(30, 1, 30)); }
    std::unique_ptr<engine::NavMesh> build() {
        return engine::NavMesh::fromPhysics(Vec3(0), 100, engine::Physics::kDefaultRaycastLayers);
    }
    // Where a walk along `path` crosses the plane z = `z`, or NAN when it does not.
    static float crossingX(const std::vector<Vec3>& path, float z) {
        for (size_t i = 1; i < path.size(); ++i) {
            const Vec3 a = path[i - 1], b = path[i];
            if ((a.z - z) * (b.z - z) <= 0 && a.z != b.z) return a.x + (b.x - a.x) * (z - a.z) / (b.z - a.z);
        }
        return NAN;
    }
    std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
};

TEST_F(NavMeshTest, WalksGoRoundWallsAndFencesWithCornersOnly) {
    struct Case {
        const char* what;
        Vec3 size;  // of the barrier across the yard at z = 0, from x = -15 to its far end
        float gapX; // the barrier leaves the yard open at x > gapX
    } cases[] = {
        {"a wall", Vec3(22, 3, 1), 7},
        {"a thin fence", Vec3(22, 1.2f, 0.08f), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt.reset();
        rt = std::make_unique<engine::Runtime>();
        ground();
        box(Vec3(-15 + c.size.x / 2, c.size.y / 2, 0), c.size);
        auto nav = build();
        ASSERT_TRUE(nav);
        const Vec3 from(-8, 0, -8), to(-8, 0, 8);
        EXPECT_FALSE(nav->straightWalk(from, to));
        const auto path = nav->findPath(from, to);
        ASSERT_GE(path.size(), 3u);
        EXPECT_NEAR(path.back().x, to.x, 0.3f);
        EXPECT_NEAR(path.back().z, to.z, 0.3f);
        // Through the opening, clear of the barrier's end by the walker's radius.
        EXPECT_GT(crossingX(path, 0), c.gapX + 0.3f);
        // Pulled straight: one corner on each side of the barrier's end, not a cell-by-cell crawl.
        EXPECT_LE(path.size(), 5u);
        const float length = nav->pathLength(from, to);
        const float direct = 2 * std::hypot(c.gapX + 8, 8.0f);
        EXPECT_GT(length, direct - 0.5f);
        EXPECT_LT(length, direct + 3.0f);
    }
}

TEST_F(NavMeshTest, NoWalkIntoAClosedRoomOrOffTheMesh) {
    ground();
    // A closed 4 x 4 room in the middle of the yard.
    box(Vec3(0, 1.5f, -2), Vec3(4.4f, 3, 0.4f));
    box(Vec3(0, 1.5f, 2), Vec3(4.4f, 3, 0.4f));
    box(Vec3(-2, 1.5f, 0), Vec3(0.4f, 3, 4.4f));
    box(Vec3(2, 1.5f, 0), Vec3(0.4f, 3, 4.4f));
    auto nav = build();
    ASSERT_TRUE(nav);
    EXPECT_TRUE(nav->findPath(Vec3(-10, 0, -10), Vec3(0, 0, 0)).empty());
    EXPECT_FALSE(nav->nearestPoint(Vec3(0, 0, 60)));
    EXPECT_TRUE(nav->straightWalk(Vec3(-10, 0, -10), Vec3(10, 0, -10)));
    EXPECT_FALSE(nav->findPath(Vec3(-10, 0, -10), Vec3(10, 0, 10)).empty());
}

// A watch-tower platform with no walk up: the ground right under it is no way to its top.
TEST_F(NavMeshTest, NoWalkUpToAPlatformOverhead) {
    ground();
    box(Vec3(8, 5.1f, 8), Vec3(4, 0.2f, 4));
    auto nav = build();
    ASSERT_TRUE(nav);
    const Vec3 top(8.5f, 5.2f, 8.5f);
    ASSERT_TRUE(nav->nearestPoint(top, 1)) << "the platform itself is walkable";
    EXPECT_TRUE(nav->findPath(Vec3(-10, 0, -10), top).empty());
    EXPECT_LT(nav->pathLength(Vec3(-10, 0, -10), top), 0);
    EXPECT_FALSE(nav->findPath(Vec3(-10, 0, -10), Vec3(8.5f, 0, 8.5f)).empty()) << "but under it is";
}

// Awkward places from the levels: a fence a few centimetres thick standing diagonally, a hut with a
// low roof (the walk stays on its floor and leaves by the open side), a sheer 3 m block (not
// climbed), and a long map (the far end is reached).
TEST_F(NavMeshTest, AwkwardPlacesFromTheLevels) {
    {
        SCOPED_TRACE("diagonal fence from (-10, 6) to (6, -10)");
        ground();
        box(Vec3(-2, 1.1f, -2), Vec3(0.05f, 2.2f, 22.63f), 135);
        auto nav = build();
        ASSERT_TRUE(nav);
        auto side = [](const Vec3& p) { return p.x + p.z + 4 > 0; };
        for (Vec3 from : {Vec3(-6, 0, -6), Vec3(-6.3f, 0, -5.8f), Vec3(-5.6f, 0, -6.45f)}) {
            const auto p = nav->findPath(from, Vec3(-1, 0, -1));
            ASSERT_FALSE(p.empty());
            Vec3 last = from;
            for (const Vec3& w : p) {
                if (side(w) != side(last)) {
                    // Distance along the fence from its middle where the walk crosses its line;
                    // its ends are 11.3 away.
                    const float along = (w.x - w.z + last.x - last.z) / 2 / std::sqrt(2.0f);
                    EXPECT_GT(std::abs(along), 10.5f) << "crossed at " << w.x << "," << w.z;
                }
                last = w;
            }
        }
    }
    {
        SCOPED_TRACE("hut with a low roof, open to the south");
        rt.reset();
        rt = std::make_unique<engine::Runtime>();
        ground();
        box(Vec3(0, 1.3f, 3), Vec3(7, 2.6f, 0.35f));
        box(Vec3(3.5f, 1.3f, 0), Vec3(0.35f, 2.6f, 6));
        box(Vec3(-3.5f, 1.3f, 0), Vec3(0.35f, 2.6f, 6));
        box(Vec3(0, 2.7f, 0), Vec3(7.4f, 0.2f, 6.4f));
        auto nav = build();
        ASSERT_TRUE(nav);
        const auto p = nav->findPath(Vec3(0, 0, 0), Vec3(0, 0, 8));
        ASSERT_FALSE(p.empty());
        float southmost = 0;
        for (const Vec3& w : p) {
            EXPECT_LT(w.y, 0.5f) << "on the roof at " << w.x << "," << w.z;
            southmost = std::min(southmost, w.z);
        }
        EXPECT_LT(southmost, -2.5f);
    }
    {
        SCOPED_TRACE("sheer block 3 m high");
        rt.reset();
        rt = std::make_unique<engine::Runtime>();
        ground();
        box(Vec3(-8, 1.5f, 0), Vec3(8, 3, 8));
        auto nav = build();
        ASSERT_TRUE(nav);
        EXPECT_TRUE(nav->findPath(Vec3(6, 0, 0), Vec3(-8, 3, 0)).empty());
    }
    {
        SCOPED_TRACE("long map");
        rt.reset();
        rt = std::make_unique<engine::Runtime>();
        box(Vec3(0, -0.5f, 0), Vec3(10, 1, 220));
        auto nav = build();
        ASSERT_TRUE(nav);
        const auto p = nav->findPath(Vec3(0, 0, -100), Vec3(0, 0, 95));
        ASSERT_FALSE(p.empty());
        EXPECT_NEAR(p.back().z, 95, 0.3f);
    }
}

TEST_F(NavMeshTest, CrowdAgentsSentToOnePointDoNotStack) {
    ground();
    auto nav = build();
    ASSERT_TRUE(nav);
    std::vector<engine::CrowdAgent> agents;
    std::vector<Vec3> at;
    for (int i = 0; i < 4; ++i) {
        at.push_back(Vec3(-6 + 4.0f * static_cast<float>(i), 0, -10));
        agents.push_back(nav->addAgent(at.back(), 0.4f, 3));
        ASSERT_TRUE(agents.back());
        agents.back().setTarget(Vec3(0, 0, 8));
    }
    for (int step = 0; step < 60 * 12; ++step) {
        nav->updateCrowd(1.0f / 60);
        for (size_t i = 0; i < agents.size(); ++i) {
            at[i] += agents[i].velocity() * (1.0f / 60);
            agents[i].place(at[i]);
        }
    }
    for (size_t i = 0; i < at.size(); ++i) {
        EXPECT_LT(glm::length(at[i] - Vec3(0, 0, 8)), 3.0f) << "agent " << i << " arrived";
        for (size_t j = i + 1; j < at.size(); ++j)
            EXPECT_GT(glm::length(at[i] - at[j]), 0.6f) << "agents " << i << " and " << j;
    }
}

// An agent belongs to the mesh it was made on: once that mesh is gone it is empty, and nothing it
// is asked reaches the agents of a mesh built after it (often at the same address); an agent
// dropped or reset leaves its own crowd.
TEST_F(NavMeshTest, AnAgentOfADroppedMeshTouchesNoOtherMesh) {
    ground();
    auto first = build();
    ASSERT_TRUE(first);
    engine::CrowdAgent old = first->addAgent(Vec3(0, 0, -5), 0.4f, 3);
    ASSERT_TRUE(old);
    EXPECT_EQ(old.mesh(), first.get());
    first.reset();
    EXPECT_FALSE(old) << "its mesh is gone";
    EXPECT_EQ(old.mesh(), nullptr);

    auto second = build();
    ASSERT_TRUE(second);
    engine::CrowdAgent walker = second->addAgent(Vec3(0, 0, -5), 0.4f, 3);
    ASSERT_TRUE(walker);
    walker.setTarget(Vec3(0, 0, 8));
    old.stop();
    old.place(Vec3(10, 0, 10));
    old.reset();
    EXPECT_EQ(second->agentCount(), 1) << "the old agent removed nothing from the new crowd";
    second->updateCrowd(0.5f);
    EXPECT_GT(walker.velocity().z, 0.1f) << "the new agent kept its target";

    {
        engine::CrowdAgent passing = second->addAgent(Vec3(5, 0, -5), 0.4f, 3);
        ASSERT_TRUE(passing);
        EXPECT_EQ(second->agentCount(), 2);
        engine::CrowdAgent moved = std::move(passing);
        EXPECT_FALSE(passing) << "moved from";
        EXPECT_EQ(second->agentCount(), 2);
    }
    EXPECT_EQ(second->agentCount(), 1) << "a dropped agent leaves its crowd";
    walker.reset();
    EXPECT_EQ(second->agentCount(), 0);
}

} // namespace
