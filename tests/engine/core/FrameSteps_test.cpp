// Slow frames become several ticks so game time keeps to the clock; only a stall loses time.
#include "engine/core/FrameSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(FrameSteps, GameTimeKeepsToTheClockDownToThePhonesSlowestFrames) {
    const struct {
        const char* name;
        double elapsed;
        int count;
        double gameSeconds; // what the frame adds to game time
    } cases[] = {
        {"60 fps", 1.0 / 60, 1, 1.0 / 60},
        {"30 fps, measured a little long", 0.0339, 1, 0.0339},
        {"just over a tick", 0.035, 2, 0.035},
        {"20 fps", 0.05, 2, 0.05},
        {"8 fps", 0.125, 4, 0.125},
        {"4 fps", 0.25, 8, 0.25},
        {"a stall of 3 s", 3.0, 8, 8.0 / 30},
        {"no time", 0.0, 1, 0.0},
        {"a clock that went back", -0.5, 1, 0.0},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 1, 0.0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const engine::FrameSteps s = engine::frameSteps(k.elapsed);
        EXPECT_EQ(s.count, k.count);
        EXPECT_NEAR(s.count * s.each, k.gameSeconds, 1e-12);
        EXPECT_LE(s.each, engine::kLongestTick * engine::kTickSlack) << "no tick is longer than the longest";
    }
}

// An objective types a letter every 0.05 s and a routine resumes at most once a tick: at 5 frames a
// second a second of frames must still give a second of ticks, each short enough for every letter.
TEST(FrameSteps, AFiveFpsSecondIsASecondOfShortTicks) {
    double game = 0;
    int ticks = 0;
    for (int frame = 0; frame < 5; ++frame) {
        const engine::FrameSteps s = engine::frameSteps(0.2);
        game += s.count * s.each;
        ticks += s.count;
        EXPECT_LE(s.each, 0.05);
    }
    EXPECT_NEAR(game, 1.0, 1e-9);
    EXPECT_GE(ticks, 20);
}

} // namespace
