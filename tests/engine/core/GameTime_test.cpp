// Game time stays a finite number whatever the time scale or frame length asked for.
#include "support/RuntimeFixture.h"

#include "engine/core/Time.h"

#include <cmath>
#include <limits>

using engine::Time;

class GameTime : public testing_support::RuntimeFixture {};

TEST_F(GameTime, TimeScalesAreKeptWithinZeroToAHundred) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float asked, kept;
    } cases[] = {{2.5f, 2.5f},  {100, 100},   {1e38f, 100},
                 {inf, 100},    {-inf, 0},    {-3, 0},
                 {std::nanf(""), 7}}; // not a number: the scale before stays
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        Time::setTimeScale(7);
        Time::setTimeScale(c.asked);
        EXPECT_FLOAT_EQ(Time::timeScale(), c.kept);
    }
}

TEST_F(GameTime, AFrameLengthThatIsNotAFiniteNumberAddsNoGameTime) {
    Time::setTimeScale(100);
    for (double dt : {std::nan(""), std::numeric_limits<double>::infinity(), -1.0}) {
        rt->tick(dt);
        EXPECT_TRUE(std::isfinite(Time::time()));
        EXPECT_TRUE(std::isfinite(Time::deltaTime()));
    }
    EXPECT_EQ(Time::time(), 0);
    rt->tick(0.5);
    EXPECT_DOUBLE_EQ(Time::time(), 50);
}
