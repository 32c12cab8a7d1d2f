// A seeded headless run is repeatable: the same seed plays the same game, frame for frame, in two
// separate processes (so object addresses, thread timing and the clock differ between them).
#include "support/GameProcess.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

testing_support::GameRun autoplay(const std::string& seed) {
    testing_support::TempDir data;
    return testing_support::runGameBinary({"--headless", "--autoplay", "--autoplay-missions", "2", "--seed", seed,
                                           "--data-dir", data.str()});
}

TEST(RepeatableRun, TheSameSeedPlaysTheSameTwoMissions) {
    const auto first = autoplay("7");
    const auto second = autoplay("7");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // Every line: purchases, each mission's outcome, kills and time, and the summary's frame count.
    EXPECT_THAT(first.out, ::testing::HasSubstr("Summary: 2 missions"));
    EXPECT_EQ(first.out, second.out);
}

} // namespace
