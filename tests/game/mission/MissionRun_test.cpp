// The running mission: objective typing, pause, HUD counters, the health offer, reload and the
// loading panel.
#include "game/mission/MissionFixture.h"

#include "game/ads/AdvertisementManager.h"
#include "game/frontend/AudioController.h"

#include "engine/input/Cursor.h"
#include "engine/ui/Slider.h"

#include <chrono>
#include <thread>

using namespace mission_testing;

namespace {
std::string typed(const GameManager& gm) {
    return gm.levelDescriptionText->text;
}
} // namespace

// One character per 0.05 s of game time; the first appears at once.
TEST_F(MissionTest, ObjectiveIsTypedAtOneCharacterPerTwentiethOfASecond) {
    records[0].levelDescription = "Hold the gate.";
    GameManager& gm = play("01");
    EXPECT_EQ(typed(gm), "H");
    frames(14); // 0.233 s: the characters of 0, 0.05, ... 0.2 s
    EXPECT_EQ(typed(gm), "Hold ");
    // At time scale 0 the typing waits.
    engine::Time::setTimeScale(0);
    frames(30);
    EXPECT_EQ(typed(gm), "Hold ");
    engine::Time::setTimeScale(1);
    seconds(1);
    EXPECT_EQ(typed(gm), "Hold the gate.");
    EXPECT_FALSE(gm.isRoutineRunning(gm.printTextCoroutine)) << "the routine ended after the last character";
}

// Each character clicks once: the audio controller starts a new click sound for it.
TEST_F(MissionTest, EachTypedCharacterClicksOnce) {
    records[0].levelDescription = "Go west!";
    GameManager& gm = play("01");
    ASSERT_NE(AudioController::instance, nullptr);
    frames(1); // the controller's own start-up plays a silent click first
    ASSERT_EQ(typed(gm), "G");
    int clicks = 1; // the first character's, during set-up
    int last = AudioController::instance->uiButtonSoundFileId;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        const int id = AudioController::instance->uiButtonSoundFileId;
        clicks += id != last;
        last = id;
    }
    EXPECT_EQ(typed(gm), "Go west!");
    EXPECT_EQ(clicks, 8);
}

TEST_F(MissionTest, ShowObjectiveRestartsTheTypingAndContinueStopsIt) {
    records[0].levelDescription = "Eliminate all hostiles.";
    GameManager& gm = play("01");
    seconds(0.3);
    const engine::RoutineHandle first = gm.printTextCoroutine;
    gm.ObjectiveContinue();
    EXPECT_FALSE(shown(gm.levelObjective));
    const std::string kept = typed(gm);
    seconds(0.3);
    EXPECT_EQ(typed(gm), kept) << "stopped where it got to";

    gm.ShowObjective();
    EXPECT_TRUE(shown(gm.levelObjective));
    EXPECT_EQ(typed(gm), "E") << "from the first character again";
    EXPECT_FALSE(gm.isRoutineRunning(first));
    gm.ShowObjective(); // during typing: one routine, started afresh
    seconds(0.1);
    EXPECT_EQ(typed(gm), "Eli");
    EXPECT_EQ(gm.routineCount(), 1u);
}

TEST_F(MissionTest, EmptyObjectiveTypesNothing) {
    records[0].levelDescription = "";
    GameManager& gm = play("01");
    EXPECT_EQ(typed(gm), "");
    frames(2);
    EXPECT_FALSE(gm.isRoutineRunning(gm.printTextCoroutine));
}

TEST_F(MissionTest, PauseFreezesTheGameUntilResumed) {
    GameManager& gm = play("01");
    frames(2);
    gm.PauseGame();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(gm.pauseButtonClick);
    EXPECT_FALSE(shown(gm.gameUi));
    EXPECT_TRUE(shown(gm.pauseScreen));
    const double t = engine::Time::time();
    frames(10);
    EXPECT_DOUBLE_EQ(engine::Time::time(), t);
    gm.ResumeGame();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(gm.pauseButtonClick);
    EXPECT_TRUE(shown(gm.gameUi));
    EXPECT_FALSE(shown(gm.pauseScreen));
}

TEST_F(MissionTest, PausingAndTheVideoButtonsAskForTheirVideos) {
    GameManager& gm = play("01");
    AdvertisementManager* ads = AdvertisementManager::instance;
    ASSERT_NE(ads, nullptr) << "the scene carries the run's singletons when played on its own";
    ads->currentRewardType = AdvertisementManager::RewardType::Level;
    gm.PauseGame();
    EXPECT_EQ(ads->currentRewardType, AdvertisementManager::RewardType::NoReward);
    EXPECT_FALSE(ads->rewardScreen) << "no reward panel";
    gm.ResumeGame();
    gm.HealthPackAds();
    EXPECT_EQ(ads->currentRewardType, AdvertisementManager::RewardType::HealthPack);
    gm.DoubleYourReward();
    EXPECT_EQ(ads->currentRewardType, AdvertisementManager::RewardType::DoubleReward);

    // Without an advertising manager the calls are skipped with a warning, and pausing still pauses.
    engine::destroy(&ads->gameObject());
    frames(1);
    ASSERT_EQ(AdvertisementManager::instance, nullptr);
    engine::LogCapture log;
    gm.PauseGame();
    EXPECT_TRUE(logged(log, engine::LogLevel::Warning, "No advertising manager"));
    EXPECT_TRUE(gm.pauseButtonClick);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    gm.ResumeGame();
    gm.HealthPackAds();
    gm.NextLevel();
    EXPECT_TRUE(shown(gm.loadingScreen));
}

TEST_F(MissionTest, HudShowsTheWeaponInHandAndTheGrenades) {
    GameManager& gm = play("01");
    frames(2);
    shooter::Weapon* m4 = switcher().currentWeapon();
    ASSERT_NE(m4, nullptr);
    m4->ammo = 57;
    m4->bulletsLeft = 12;
    weapon(gm.grenade).ammo = 3;
    frames(1);
    EXPECT_EQ(text(gm.bulletsAmmoCountText), "57");
    EXPECT_EQ(text(gm.bulletsLeftCountText), "12");
    EXPECT_EQ(text(gm.grenadeText), "3");
}

// Below 80 hit points the health offer appears while a video is ready; above 90 regeneration stops.
TEST_F(MissionTest, HealthOfferAndRegenerationFollowHitPoints) {
    GameManager& gm = play("01");
    AdvertisementManager* ads = AdvertisementManager::instance;
    ASSERT_NE(ads, nullptr);
    ads->setEnabled(false); // its own frame step would read readiness from the ad networks
    frames(1);
    struct Case {
        float hp;
        bool ready, buttonBefore, buttonAfter, regenBefore, regenAfter;
    } cases[] = {
        {79.9f, true, false, true, true, true},   // hurt, a video ready: offered
        {79.9f, false, false, false, true, true}, // no video: not offered
        {79.9f, false, true, true, true, true},   // an earlier offer stays
        {80, true, true, false, true, true},      // 80 exactly: hidden
        {90, true, false, false, true, true},     // 90 exactly: regeneration unchanged
        {90.5f, true, false, false, true, false}, // above 90: turned off
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.hp);
        player().hitPoints = k.hp;
        player().healthRegeneration = k.regenBefore;
        ads->RewardedVideoReady = k.ready;
        gm.healthPackButton->setActive(k.buttonBefore);
        frames(1);
        EXPECT_EQ(shown(gm.healthPackButton), k.buttonAfter);
        EXPECT_EQ(player().healthRegeneration, k.regenAfter);
    }
}

TEST_F(MissionTest, ReloadButtonReloadsTheWeaponInHand) {
    GameManager& gm = play("01");
    frames(2);
    shooter::Weapon* w = switcher().currentWeapon();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->bulletsLeft, w->clipSize) << "a full clip: the framework would not reload by itself";
    gm.WeaponReload();
    EXPECT_TRUE(w->isReloading());
}

TEST(MissionLoading, ProgressLabelNeverPassesNinetyNine) {
    const std::pair<float, const char*> cases[] = {{0, "0 %"},        {0.009f, "0 %"}, {0.45f, "49 %"},
                                                   {0.3879f, "42 %"}, {0.9f, "99 %"},  {1, "99 %"}};
    for (auto [progress, label] : cases)
        EXPECT_EQ(GameManager::ProgressLabel(progress), label) << progress;
}

// Returning to the menu from the pause panel: the loading panel with its bar, at time scale 1.
TEST_F(MissionTest, GoToMainMenuShowsTheLoadingPanel) {
    GameManager& gm = play("01");
    gm.PauseGame();
    gm.GoToMainMenu();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(shown(gm.loadingScreen));
    ASSERT_TRUE(gm.loading());
    EXPECT_EQ(gm.loading()->sceneName(), "Menu");
    engine::LogCapture log;
    // The scene file is looked for on another thread: wait for it by the clock, not by frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!gm.loading()->isDone() && std::chrono::steady_clock::now() < deadline) {
        frames(1);
        if (!engine::find("GameManager")) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // This test's assets hold no menu scene: the load fails with its error and the mission stays.
    EXPECT_TRUE(logged(log, engine::LogLevel::Error, "Scene \"Menu\" was not loaded"));
    EXPECT_EQ(text(gm.progressText), "99 %");
    EXPECT_FLOAT_EQ(gm.slider->value, 1);
}

// The mouse is free for the panels' buttons while one is open, and stays with the game otherwise.
TEST_F(MissionTest, OpenPanelsFreeTheMouse) {
    GameManager& gm = play("01");
    frames(2);
    EXPECT_FALSE(engine::Cursor::captured()) << "the objective is open";
    gm.ObjectiveContinue();
    engine::Cursor::setCaptured(true); // the player's click back into the game
    frames(2);
    EXPECT_TRUE(engine::Cursor::captured());
    gm.PauseGame();
    frames(1);
    EXPECT_FALSE(engine::Cursor::captured());
}

// Leaving the game pauses the mission as the pause button would, without an advert; coming back it
// stays paused until the player resumes. An open end panel is left as it is.
TEST_F(MissionTest, LeavingTheGamePausesTheMission) {
    struct Case {
        const char* name;
        bool focus; // lose the focus, else go to the background
    } cases[] = {{"focus lost", true}, {"background", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        GameManager& gm = play("01");
        AdvertisementManager::instance->currentRewardType = AdvertisementManager::RewardType::Level;
        frames(2);
        k.focus ? rt->setApplicationFocus(false) : rt->setApplicationPaused(true);
        EXPECT_TRUE(gm.pauseButtonClick);
        EXPECT_TRUE(shown(gm.pauseScreen));
        EXPECT_FALSE(shown(gm.gameUi));
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
        EXPECT_EQ(AdvertisementManager::instance->currentRewardType, AdvertisementManager::RewardType::Level)
            << "no advert on the way out";
        k.focus ? rt->setApplicationFocus(true) : rt->setApplicationPaused(false);
        frames(5);
        EXPECT_TRUE(gm.pauseButtonClick) << "still paused on return";
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
        gm.ResumeGame();
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);

        gm.LevelFaild();
        seconds(2.05);
        k.focus ? rt->setApplicationFocus(false) : rt->setApplicationPaused(true);
        EXPECT_FALSE(shown(gm.pauseScreen)) << "the failed panel stays on its own";
        EXPECT_TRUE(shown(gm.levelFaildScreen));
        k.focus ? rt->setApplicationFocus(true) : rt->setApplicationPaused(false);
    }
}
