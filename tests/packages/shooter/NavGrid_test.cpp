// The bots' walking map: paths go around walls and through gaps, and a walled-in goal has none.
#include "support/RuntimeFixture.h"

#include "engine/scene/SceneManager.h"
#include "packages/shooter/NavGrid.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

// A 30 x 30 floor with a wall across it at z = 0 from x = -15 to x = `wallEnd`, and optionally a
// box closing a 2 x 2 room around (10, 10).
std::string yard(float wallEnd, bool room) {
    const float len = wallEnd + 15;
    std::string objects =
        R"({"name":"Floor","position":[0,-0.5,0],"scale":[30,1,30],"components":[{"type":"BoxCollider"}]},)";
    objects += R"({"name":"Wall","position":[)" + std::to_string(-15 + len / 2) + R"(,1.5,0],"scale":[)" +
               std::to_string(len) + R"(,3,0.5],"components":[{"type":"BoxCollider"}]})";
    if (room)
        for (auto [x, z, sx, sz] : {std::tuple{10.0, 8.5, 4.0, 0.5},
                                    {10.0, 11.5, 4.0, 0.5},
                                    {8.5, 10.0, 0.5, 4.0},
                                    {11.5, 10.0, 0.5, 4.0}})
            objects += R"(,{"name":"RoomWall","position":[)" + std::to_string(x) + ",1.5," +
                       std::to_string(z) + R"(],"scale":[)" + std::to_string(sx) + ",3," +
                       std::to_string(sz) + R"(],"components":[{"type":"BoxCollider"}]})";
    return R"({"objects":[)" + objects + "]}";
}

class NavGridTest : public testing_support::RuntimeFixture {
  protected:
    std::vector<Vec3> path(float wallEnd, bool room, Vec3 from, Vec3 to) {
        scene("Yard", yard(wallEnd, room));
        EXPECT_TRUE(rt->sceneManager().load("Yard"));
        frames(2);
        shooter::NavGrid grid(from, nullptr);
        return grid.findPath(from, to);
    }
};

TEST_F(NavGridTest, GoesThroughTheGapAtTheWallsEnd) {
    const auto p = path(8, false, Vec3(-5, 0, -5), Vec3(-5, 0, 5));
    ASSERT_FALSE(p.empty());
    EXPECT_NEAR(p.back().x, -5, 1e-3);
    EXPECT_NEAR(p.back().z, 5, 1e-3);
    // The only way across is past x = 8.
    float furthest = -100;
    for (auto& w : p)
        furthest = std::max(furthest, w.x);
    EXPECT_GT(furthest, 8);
}

TEST_F(NavGridTest, WalledInGoalHasNoPath) {
    EXPECT_TRUE(path(-15, true, Vec3(-5, 0, -5), Vec3(10, 0, 10)).empty());
}

TEST_F(NavGridTest, OpenGroundGoesStraight) {
    const auto p = path(-15, false, Vec3(-5, 0, -5), Vec3(5, 0, -5));
    ASSERT_FALSE(p.empty());
    for (auto& w : p)
        EXPECT_NEAR(w.z, -5, 1.01);
}

// A fence a few centimetres thick standing diagonally fits between the cells' body probes; the
// steps across it must still be refused, so the path goes round its end. The fence runs from
// (-10, 6) to (6, -10); starts off the cell grid's centres put it between probe points.
TEST_F(NavGridTest, ThinDiagonalFenceIsWalkedAround) {
    scene("Fence", R"({"objects":[
        {"name":"Floor","position":[0,-0.5,0],"scale":[30,1,30],"components":[{"type":"BoxCollider"}]},
        {"name":"Fence","position":[-2,1.1,-2],"rotation":[0,135,0],"scale":[0.05,2.2,22.63],
         "components":[{"type":"BoxCollider"}]}]})");
    ASSERT_TRUE(rt->sceneManager().load("Fence"));
    frames(2);
    // Which side of the fence's line x + z = -4 a point is on.
    auto side = [](const Vec3& p) { return p.x + p.z + 4 > 0; };
    for (Vec3 from : {Vec3(-6, 0, -6), Vec3(-6.3f, 0, -5.8f), Vec3(-5.6f, 0, -6.45f)}) {
        shooter::NavGrid grid(from, nullptr);
        const auto p = grid.findPath(from, Vec3(-1, 0, -1));
        ASSERT_FALSE(p.empty()) << from.x << "," << from.z;
        // Crossing over to the far side happens only beyond one of the fence's ends.
        Vec3 last = from;
        for (const Vec3& w : p) {
            if (side(w) != side(last)) {
                // Distance along the fence from its middle; its ends are 11.3 away.
                const float along = (w.x - w.z + last.x - last.z) / 2 / std::sqrt(2.0f);
                EXPECT_GT(std::abs(along), 10.5f) << "crossed at " << w.x << "," << w.z;
            }
            last = w;
        }
    }
}

// A 3 m high block with sheer sides: jumping down off it is a way to the floor, climbing back
// up it is not.
TEST_F(NavGridTest, DropsOffALedgeButDoesNotClimbIt) {
    scene("Ledge", R"({"objects":[
        {"name":"Floor","position":[0,-0.5,0],"scale":[30,1,30],"components":[{"type":"BoxCollider"}]},
        {"name":"Block","position":[-8,1.5,0],"scale":[8,3,8],"components":[{"type":"BoxCollider"}]}]})");
    ASSERT_TRUE(rt->sceneManager().load("Ledge"));
    frames(2);
    const Vec3 top(-8, 3, 0), floor(6, 0, 0);
    struct Case {
        Vec3 from, to;
        bool found;
    };
    for (const Case& c : {Case{top, floor, true}, Case{floor, top, false}}) {
        shooter::NavGrid grid(c.from, nullptr);
        const auto p = grid.findPath(c.from, c.to, 5000);
        EXPECT_EQ(!p.empty(), c.found) << "from x = " << c.from.x;
        if (!p.empty()) {
            EXPECT_NEAR(p.back().y, 0, 0.1);
        }
    }
}

// The long maps put enemies nearly 200 m from where the player starts: the grid reaches them.
TEST_F(NavGridTest, ReachesTheFarEndOfALongMap) {
    scene("Long", R"({"objects":[
        {"name":"Floor","position":[0,-0.5,0],"scale":[10,1,220],"components":[{"type":"BoxCollider"}]}]})");
    ASSERT_TRUE(rt->sceneManager().load("Long"));
    frames(2);
    shooter::NavGrid grid(Vec3(0, 0, -100), nullptr);
    const auto p = grid.findPath(Vec3(0, 0, -100), Vec3(0, 0, 95));
    ASSERT_FALSE(p.empty());
    EXPECT_NEAR(p.back().z, 95, 1e-3);
}

// Starting inside a hut with a low roof, the bot walks the floor under the roof, not the roof
// itself: its way out to the north goes round by the open south side, on the ground.
TEST_F(NavGridTest, InsideARoofedHutWalksTheFloor) {
    scene("Hut", R"({"objects":[
        {"name":"Floor","position":[0,-0.5,0],"scale":[30,1,30],"components":[{"type":"BoxCollider"}]},
        {"name":"WallN","position":[0,1.3,3],"scale":[7,2.6,0.35],"components":[{"type":"BoxCollider"}]},
        {"name":"WallE","position":[3.5,1.3,0],"scale":[0.35,2.6,6],"components":[{"type":"BoxCollider"}]},
        {"name":"WallW","position":[-3.5,1.3,0],"scale":[0.35,2.6,6],"components":[{"type":"BoxCollider"}]},
        {"name":"Roof","position":[0,2.7,0],"scale":[7.4,0.2,6.4],"components":[{"type":"BoxCollider"}]}]})");
    ASSERT_TRUE(rt->sceneManager().load("Hut"));
    frames(2);
    shooter::NavGrid grid(Vec3(0, 0, 0), nullptr);
    const auto p = grid.findPath(Vec3(0, 0, 0), Vec3(0, 0, 8));
    ASSERT_FALSE(p.empty());
    float southmost = 0;
    for (const Vec3& w : p) {
        EXPECT_LT(w.y, 0.5f) << "on the roof at " << w.x << "," << w.z;
        southmost = std::min(southmost, w.z);
    }
    EXPECT_LT(southmost, -2.5f); // out by the south side
}

} // namespace
