// The game playing itself from the first scene: consent, menu, missions, and the end of the run.
#include "support/TestRuntime.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "game/data/StaticKey.h"

#include <gmock/gmock.h>

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

TEST(GameAutoplay, PlaysTwoMissionsFromTheSplashAndEnds) {
    testing_support::TestRuntime rt({.seed = 1,
                                     .flags = {{"autoplay", "1"},
                                               {"autoplay-missions", "2"},
                                               {"drive", "1"}}}); // report lines into the log only
    engine::LogCapture log;
    ASSERT_TRUE(rt.sceneManager().load("Splash"));
    for (int frame = 0; frame < 60 * 60 * 20 && !rt.quitRequested(); ++frame)
        rt.tick(1.0 / 60);
    engine::input() = {};
    std::vector<std::string> report;
    for (auto& l : log.lines())
        if (l.text.starts_with("Mission ") || l.text.starts_with("Summary: ")) report.push_back(l.text);
    ASSERT_EQ(report.size(), 3u) << ::testing::PrintToString(report);
    EXPECT_THAT(report[0], ::testing::MatchesRegex("Mission 1: set GamePlay, mission 01, .*"));
    EXPECT_THAT(report[1], ::testing::StartsWith("Mission 2: set "));
    EXPECT_THAT(report[2], HasSubstr("Summary: 2 missions"));
    EXPECT_TRUE(rt.quitRequested());
    // The consent prompt was answered, so the next start goes straight to the menu.
    EXPECT_TRUE(rt.prefs().hasKey("MediationUserConsent"));
}

} // namespace
