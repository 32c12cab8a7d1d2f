/*
 * Drives BodyAnimation with the three-bone stick model in fixed time steps and checks the clip
 * weights, the resulting bone rotations and the events handed to the update callback. Inputs are
 * set first and then given time to blend in, since weights move over several updates. Expected
 * numbers come from the fixture's clips, so changing a clip's speed, length or angle there changes
 * what must be expected here.
 */
#include "engine/anim/BodyAnimation.h"
#include "engine/anim/ModelFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Runs one second in 30 steps, so blending from the starting state is over before a test looks at
// the body.
BodyAnimation settled(const BodyInputs& in) {
    BodyAnimation body(testing_fixture::stickModel());
    body.setInputs(in);
    for (int i = 0; i < 30; ++i)
        body.update(1 / 30.0f);
    return body;
}

} // namespace

TEST(BodyAnimation, BlendsLocomotionBySpeedAndDirection) {
    // Expected weights follow from the fixture's speeds, walk 1.5 and run 4.5: 0.75 m/s is halfway
    // from idle to walk, and 3 is halfway from walk to run. At 45 degrees the walk and the right
    // strafe share equally.
    struct Case {
        float speed, direction;
        float idle, walk, run, left, right;
    } cases[] = {
        {0, 0, 1, 0, 0, 0, 0},
        {0.75f, 0, 0.5f, 0.5f, 0, 0, 0},
        {1.5f, 0, 0, 1, 0, 0, 0},
        {3, 0, 0, 0.5f, 0.5f, 0, 0},
        {9, 0, 0, 0, 1, 0, 0},
        {1.5f, 90, 0, 0, 0, 0, 1},
        {1.5f, -90, 0, 0, 0, 1, 0},
        {1.5f, 45, 0, 0.5f, 0, 0, 0.5f},
        {1.5f, 180, 0, 1, 0, 0, 0}, // backwards: the walk played in reverse
        {-2, 0, 1, 0, 0, 0, 0},    // a negative speed stands still
    };
    for (const Case& c : cases) {
        BodyAnimation body = settled({c.speed, c.direction});
        const std::string at = std::to_string(c.speed) + " m/s at " + std::to_string(c.direction);
        EXPECT_NEAR(body.weightOf("Idle"), c.idle, 1e-3f) << at;
        EXPECT_NEAR(body.weightOf("Walk"), c.walk, 1e-3f) << at;
        EXPECT_NEAR(body.weightOf("Run"), c.run, 1e-3f) << at;
        EXPECT_NEAR(body.weightOf("StrafeLeft"), c.left, 1e-3f) << at;
        EXPECT_NEAR(body.weightOf("StrafeRight"), c.right, 1e-3f) << at;
    }
}

TEST(BodyAnimation, StepsSoundFromTheLeadingLoop) {
    BodyAnimation body(testing_fixture::stickModel());
    body.setInputs({1.5f, 0});
    int steps = 0;
    for (int i = 0; i < 60; ++i) // two seconds of the 1 s walk loop: four steps
        body.update(1 / 30.0f, [&](const ClipEvent& e) { steps += e.name == "footstep"; });
    EXPECT_EQ(steps, 4);
    // Standing still, no steps.
    body.setInputs({});
    // A second without a callback lets the walk fade out, so its last footsteps are not counted.
    for (int i = 0; i < 30; ++i)
        body.update(1 / 30.0f);
    steps = 0;
    for (int i = 0; i < 60; ++i)
        body.update(1 / 30.0f, [&](const ClipEvent& e) { steps += e.name == "footstep"; });
    EXPECT_EQ(steps, 0);
}

TEST(BodyAnimation, ActionsMoveOnlyTheUpperBodyAndEnd) {
    BodyAnimation body = settled({});
    std::vector<std::string> events;
    EXPECT_FALSE(body.play("Dance"));
    ASSERT_TRUE(body.play("Fire")); // turns the Head over 0.4 s
    // Idle turns only the Spine, so the hips can be compared exactly while Fire plays.
    const Quat hips = body.pose()[0].rotation;
    for (int i = 0; i < 6; ++i)
        body.update(1 / 30.0f, [&](const ClipEvent& e) { events.push_back(e.name); });
    EXPECT_GT(body.weightOf("Fire"), 0.9f);
    EXPECT_EQ(body.pose()[0].rotation, hips);
    EXPECT_NE(body.pose()[2].rotation, Quat(1, 0, 0, 0));
    // With these 12 steps 0.6 s have passed, beyond the clip's 0.4 s, so its closing event must
    // have come.
    for (int i = 0; i < 12; ++i)
        body.update(1 / 30.0f, [&](const ClipEvent& e) { events.push_back(e.name); });
    EXPECT_EQ(body.weightOf("Fire"), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"shot", "done"}));
}

TEST(BodyAnimation, AFallCrossFadesHoldsAndCannotBeRepeated) {
    BodyAnimation body = settled({1.5f, 0});
    const Quat before = body.pose()[0].rotation;
    ASSERT_TRUE(body.fall("Die1")); // the hips to -90 degrees over 1 s
    body.update(1 / 60.0f);
    // The first frame of the fall is close to the walk it came from, not a jump to the clip.
    EXPECT_GT(std::abs(glm::dot(body.pose()[0].rotation, before)), std::cos(glm::radians(5.0f)));
    EXPECT_FALSE(body.fall("Die2"));
    EXPECT_FALSE(body.play("Fire"));
    for (int i = 0; i < 90; ++i)
        body.update(1 / 30.0f);
    EXPECT_TRUE(body.fallen());
    const Quat lying = body.pose()[0].rotation;
    EXPECT_NEAR(glm::degrees(glm::angle(lying)), 90, 0.1f);
    body.update(1);
    EXPECT_EQ(body.pose()[0].rotation, lying);
}

// After 0.1 s the clip itself stands at 10 degrees; asking for more than 5 leaves room for fading
// in.
TEST(BodyAnimation, HitReactionsAddToThePoseAndFadeOut) {
    BodyAnimation body = settled({});
    ASSERT_TRUE(body.react("HitHeadFront")); // the head to 30 degrees over 0.3 s
    body.update(0.1f);
    EXPECT_GT(glm::degrees(glm::angle(body.pose()[2].rotation)), 5);
    body.update(0.3f);
    EXPECT_NEAR(glm::degrees(glm::angle(body.pose()[2].rotation)), 0, 0.01f);
}
