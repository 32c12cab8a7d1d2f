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

} // namespace
