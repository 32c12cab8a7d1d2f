// The adverts a mission asks for: the banner goes at set-up, an interstitial on the way out of a
// mission unless the pause button already showed a video.
#include "game/mission/MissionFixture.h"

#include "packages/mediation/AdOverlay.h"
#include "packages/mediation/Mediation.h"

#include "engine/core/Time.h"

using namespace mission_testing;

namespace {

class MissionAdverts : public MissionTest {
  protected:
    GameManager& start() {
        GameManager& gm = play("01");
        auto& m = mediation::Mediation::instance();
        m.settings().outcome = mediation::AutoOutcome::Manual; // adverts stay until finished
        m.initialize();
        frames(1);
        return gm;
    }
    static const std::optional<mediation::ShownAd>& advert() {
        return mediation::Mediation::instance().shownAd();
    }
};

} // namespace

TEST_F(MissionAdverts, SetUpHidesTheBanner) {
    start();
    mediation::Mediation::instance().showBanner(); // as the menu shows it
    ASSERT_TRUE(mediation::Mediation::instance().isBannerWanted());
    ASSERT_TRUE(rt->sceneManager().load("GamePlay"));
    EXPECT_FALSE(mediation::Mediation::instance().isBannerWanted());
}

TEST_F(MissionAdverts, LeavingShowsAnInterstitialUnlessPaused) {
    struct Case {
        const char* name;
        bool paused;
        void (GameManager::*leave)();
    } cases[] = {
        {"menu from the end panel", false, &GameManager::GoToMainMenu},
        {"restart from the end panel", false, &GameManager::LevelRestart},
        {"next from the end panel", false, &GameManager::NextLevel},
        {"menu from the pause panel", true, &GameManager::GoToMainMenu},
        {"restart from the pause panel", true, &GameManager::LevelRestart},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        GameManager& gm = start();
        if (k.paused) {
            gm.PauseGame();
            frames(1);
            ASSERT_TRUE(advert());
            EXPECT_EQ(advert()->format, mediation::AdFormat::RewardedVideo) << "the pause button's video";
            mediation::Mediation::instance().finish(mediation::AdOutcome::Close);
            frames(2);
        } else {
            gm.LevelFaild();
            seconds(2.05);
            ASSERT_TRUE(shown(gm.levelFaildScreen));
        }
        ASSERT_FALSE(advert());
        (gm.*k.leave)();
        frames(1);
        EXPECT_EQ(advert().has_value(), !k.paused);
        if (advert()) {
            EXPECT_EQ(advert()->format, mediation::AdFormat::Interstitial);
        }
    }
}

// A full-screen advert sends the game to the background, as it does on a phone: the mission pauses as
// on focus loss, game time stands still while the advert shows, and the player resumes afterwards.
TEST_F(MissionAdverts, AFullScreenAdvertHoldsTheFight) {
    const struct {
        const char* name;
        void (*show)(GameManager&);
    } cases[] = {
        {"health video", [](GameManager& gm) { gm.HealthPackAds(); }},
        {"interstitial", [](GameManager&) { mediation::Mediation::instance().showInterstitial(nullptr); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        GameManager& gm = start();
        gm.ObjectiveContinue();
        frames(2);
        k.show(gm);
        frames(1);
        ASSERT_TRUE(advert());
        const double before = engine::Time::time();
        frames(30);
        EXPECT_EQ(engine::Time::time(), before) << "game time ran under the advert";
        EXPECT_TRUE(shown(gm.pauseScreen));
        EXPECT_TRUE(gm.pauseButtonClick);
        mediation::Mediation::instance().finish(mediation::AdOutcome::Close);
        frames(2);
        EXPECT_FALSE(rt->applicationPaused());
        EXPECT_EQ(engine::Time::time(), before) << "the mission stays paused until the player resumes";
        gm.ResumeGame();
        frames(2);
        EXPECT_GT(engine::Time::time(), before);
    }
}

// An interstitial still on screen when the next mission's scene arrives: nothing of that mission has
// been seen, so it holds (game time still, objective up) until the advert goes, then plays on.
TEST_F(MissionAdverts, AMissionThatArrivesUnderAnAdvertWaitsForIt) {
    GameManager& gm = start();
    gm.LevelFaild();
    seconds(2.05);
    gm.LevelRestart();
    frames(1);
    ASSERT_TRUE(advert());
    waitForLoad();
    frames(1);
    GameManager& next = manager();
    ASSERT_NE(&next, &gm);
    const double before = engine::Time::time();
    frames(20);
    EXPECT_EQ(engine::Time::time(), before);
    EXPECT_TRUE(shown(next.levelObjective));
    mediation::Mediation::instance().finish(mediation::AdOutcome::Close);
    frames(2);
    EXPECT_FALSE(next.pauseButtonClick) << "no pause panel for a mission not yet begun";
    EXPECT_FALSE(shown(next.pauseScreen));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_GT(engine::Time::time(), before);
}

// The pause button's video pays nothing, so it shows no countdown to a reward; the health video does.
TEST_F(MissionAdverts, OnlyAVideoWithARewardCountsDownToIt) {
    const struct {
        const char* name;
        void (GameManager::*ask)();
        bool countdown;
    } cases[] = {{"pause", &GameManager::PauseGame, false}, {"health", &GameManager::HealthPackAds, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        GameManager& gm = start();
        (gm.*k.ask)();
        frames(2);
        ASSERT_TRUE(advert());
        bool countdown = false;
        for (const auto& item : mediation::adOverlay(mediation::Mediation::instance(), 1280, 720))
            countdown = countdown || item.kind == mediation::AdDrawItem::Kind::Countdown;
        EXPECT_EQ(countdown, k.countdown);
        mediation::Mediation::instance().finish(mediation::AdOutcome::Close);
        frames(2);
    }
}
