// The game playing itself: the sample yard under --autoplay ends on its own with the outcome logged.
#include "support/TestRuntime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/SceneManager.h"

#include <gmock/gmock.h>

namespace {

// `mesh` false: the yard has no navigation mesh (as in a build without one), and the pilot and the
// soldiers walk straight.
std::string playYard(uint64_t seed, bool mesh = true) {
    testing_support::TestRuntime rt({.seed = seed, .flags = {{"autoplay", "1"}}});
    if (!mesh) engine::setNavigationLayers(0);
    engine::LogCapture log;
    EXPECT_TRUE(rt.sceneManager().load("ShooterSample"));
    for (int frame = 0; frame < 60 * 180 && !rt.quitRequested(); ++frame)
        rt.tick(1.0 / 60);
    engine::input() = {};
    for (auto& l : log.lines())
        if (l.text.starts_with("Autoplay finished")) return l.text + (rt.quitRequested() ? " (quit)" : "");
    return "";
}

TEST(AutoPilot, PlaysTheYardToAnEndAndQuits) {
    const std::string outcome = playYard(3);
    EXPECT_THAT(outcome, ::testing::MatchesRegex(
                             "Autoplay finished: [0-5] of 5 enemies down, player (alive|dead) \\(quit\\)"));
}

// A decent player wins the yard: every seed ends with all five down and the player standing.
TEST(AutoPilot, WinsTheYard) {
    for (uint64_t seed : {1, 2, 5})
        EXPECT_EQ(playYard(seed), "Autoplay finished: 5 of 5 enemies down, player alive (quit)")
            << "seed " << seed;
}

// Without a navigation mesh (a build that has none) the pilot and the soldiers walk straight, and
// the yard is still won.
TEST(AutoPilot, WinsTheYardWithoutANavigationMesh) {
    for (uint64_t seed : {1, 2})
        EXPECT_EQ(playYard(seed, false), "Autoplay finished: 5 of 5 enemies down, player alive (quit)")
            << "seed " << seed;
}

// The pilot plays through the player's command: the yard is fought while the input state a person
// fills stays untouched.
TEST(AutoPilot, PlaysWithoutWritingTheInputState) {
    testing_support::TestRuntime rt({.seed = 1, .flags = {{"autoplay", "1"}}});
    engine::input() = {};
    ASSERT_TRUE(rt.sceneManager().load("ShooterSample"));
    engine::GameObject* player = engine::find("FPS Player");
    ASSERT_NE(player, nullptr);
    const engine::Vec3 start = player->transform().position();
    bool untouched = true;
    for (int frame = 0; frame < 60 * 20 && !rt.quitRequested(); ++frame) {
        rt.tick(1.0 / 60);
        const engine::InputState& in = engine::input();
        untouched = untouched && in.move == engine::Vec2(0) && !in.fireHeld && !in.aimHeld;
    }
    EXPECT_TRUE(untouched);
    EXPECT_GT(glm::length(player->transform().position() - start), 3.0f) << "the pilot walked the player";
}

TEST(AutoPilot, StaysOutOfTheWayWithoutTheFlag) {
    testing_support::TestRuntime rt;
    engine::LogCapture log;
    ASSERT_TRUE(rt.sceneManager().load("ShooterSample"));
    for (int i = 0; i < 120; ++i)
        rt.tick(1.0 / 60);
    EXPECT_FALSE(engine::input().fireHeld);
    EXPECT_EQ(engine::input().move, engine::Vec2(0));
    EXPECT_FALSE(rt.quitRequested());
}

} // namespace
