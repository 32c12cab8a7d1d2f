// The first start's seeding and the sound switch are each one step of saved state: refused at any
// of their write points, nothing of the step is kept, and the next start finds a whole state (the
// first start is done again, the switch and the volume agree).
#include "game/frontend/FrontEndFixture.h"

#include "support/WriteFaults.h"

#include <sys/wait.h>
#include <unistd.h>

using namespace frontend_testing;
using testing_support::AtWrite;
using testing_support::faultAtWrite;

namespace {

class SavedSteps : public FrontEndTest {
  protected:
    float prefFloat(const std::string& key) {
        return drive({{"cmd", "prefs.get"}, {"key", key}, {"type", "float"}, {"default", 1.0}})["value"];
    }
};

} // namespace

TEST_F(SavedSteps, AFirstStartCutShortAtAnyWriteIsDoneAgainWhole) {
    const std::vector<std::string> keys = {"GameCash", "FirstRun", "HaseWeapon6", "SoundOnOffButton"};
    for (int n = 1; n <= static_cast<int>(keys.size()) + 1; ++n) {
        SCOPED_TRACE("write point " + std::to_string(n));
        testing_support::TempDir fresh;
        dataDir = fresh.str();
        start();
        auto seen = std::make_shared<std::vector<std::string>>();
        rt->prefs().setWriteFault(faultAtWrite(n, AtWrite::Refuse, seen, keys));
        toMenu();
        EXPECT_EQ(seen->size(), static_cast<size_t>(n));
        for (const auto& key : keys) EXPECT_FALSE(hasPref(key)) << key << " kept from a step that failed";
        rt->prefs().setWriteFault({});
        start();
        toMenu();
        EXPECT_EQ(prefInt("GameCash"), 500);
        EXPECT_EQ(prefInt("FirstRun"), 1);
        EXPECT_EQ(prefInt("HaseWeapon6"), 1) << "the starter M4";
        EXPECT_EQ(prefInt("SoundOnOffButton"), 1);
    }
}

// Killed at any write point of the first start (in a child process), the next start finds either
// nothing of it or all of it, and completes it.
TEST_F(SavedSteps, AFirstStartKilledAtAnyWriteIsWholeOrAbsentAndThenDone) {
    const std::vector<std::string> keys = {"GameCash", "FirstRun", "HaseWeapon6", "SoundOnOffButton"};
    for (int n = 1; n <= static_cast<int>(keys.size()) + 1; ++n) {
        SCOPED_TRACE("killed at write point " + std::to_string(n));
        testing_support::TempDir fresh;
        dataDir = fresh.str();
        driver.reset();
        rt.reset();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            start();
            auto seen = std::make_shared<std::vector<std::string>>();
            rt->prefs().setWriteFault(faultAtWrite(n, AtWrite::Kill, seen, keys));
            toMenu();
            ::_exit(3); // the kill point was never reached
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        start();
        const bool seeded = hasPref("FirstRun");
        for (const auto& key : keys) EXPECT_EQ(hasPref(key), seeded) << key;
        toMenu();
        EXPECT_EQ(prefInt("GameCash"), 500);
        EXPECT_EQ(prefInt("HaseWeapon6"), 1) << "the starter M4";
        EXPECT_EQ(prefInt("SoundOnOffButton"), 1);
    }
}

TEST_F(SavedSteps, ASoundSwitchRefusedAtAnyWriteKeepsTheVolumeAndTheSwitchTogether) {
    toMenu();
    menu("SettingScreen");
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("write point " + std::to_string(n));
        auto seen = std::make_shared<std::vector<std::string>>();
        rt->prefs().setWriteFault(
            faultAtWrite(n, AtWrite::Refuse, seen, {"GlobalVolume", "SoundOnOffButton"}));
        press("Canvas/SettingScreen/Sound/Off");
        EXPECT_EQ(seen->size(), static_cast<size_t>(n));
        EXPECT_EQ(prefInt("SoundOnOffButton"), 1);
        EXPECT_FLOAT_EQ(prefFloat("GlobalVolume"), 1.0f);
        rt->prefs().setWriteFault({});
    }
    press("Canvas/SettingScreen/Sound/Off");
    start();
    EXPECT_EQ(prefInt("SoundOnOffButton"), 0);
    EXPECT_FLOAT_EQ(prefFloat("GlobalVolume"), 0.0f);
}

TEST_F(SavedSteps, ProgressThatCannotBeSavedIsToldOnScreenOnce) {
    toMenu();
    EXPECT_FALSE(get("ProgressWarning/Notice").value("exists", true));
    menu("SettingScreen");
    rt->prefs().setWriteFault([](std::string_view) { return std::string("disk full"); });
    press("Canvas/SettingScreen/Sound/Off");
    step(1);
    EXPECT_TRUE(shown("ProgressWarning/Notice"));
    EXPECT_EQ(text("ProgressWarning/Notice"), "Progress can't be saved on this device");
    stepSeconds(6);
    EXPECT_FALSE(shown("ProgressWarning/Notice"));
    press("Canvas/SettingScreen/Sound/Off"); // refused again: the switch stayed on
    step(2);
    EXPECT_FALSE(shown("ProgressWarning/Notice")) << "once a run";
}
