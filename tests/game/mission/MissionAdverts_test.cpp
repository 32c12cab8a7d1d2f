// The adverts a mission asks for: the banner goes at set-up, an interstitial on the way out of a
// mission unless the pause button already showed a video.
#include "game/mission/MissionFixture.h"

#include "packages/mediation/AdOverlay.h"
#include "packages/mediation/Mediation.h"

#include "engine/core/Time.h"
#include "packages/shooter/FpsPlayer.h"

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

// An advert the mission itself showed holds game time while it is up and gives the mission back as it
// was: the fight runs on at once (the health video's regeneration with it), the complete panel stays
// at its still time, and the pause button's video returns to its panel.
TEST_F(MissionAdverts, AnAdvertTheGameShowedReturnsToWhereItWas) {
    const struct {
        const char* name;
        bool completeFirst; // the mission is won before the advert
        void (*show)(GameManager&);
        bool playsOn;    // game time runs after the advert
        bool pausePanel; // the pause panel is up after it
    } cases[] = {
        {"health video", false, [](GameManager& gm) { gm.HealthPackAds(); }, true, false},
        {"interstitial", false, [](GameManager&) { mediation::Mediation::instance().showInterstitial(nullptr); },
         true, false},
        {"double reward", true, [](GameManager& gm) { gm.DoubleYourReward(); }, false, false},
        {"pause video", false, [](GameManager& gm) { gm.PauseGame(); }, false, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        GameManager& gm = start();
        gm.ObjectiveContinue();
        frames(2);
        if (k.completeFirst) {
            gm.LevelComplete();
            seconds(2.05);
            ASSERT_TRUE(shown(gm.levelCompleteScreen));
        }
        const float scale = engine::Time::timeScale();
        k.show(gm);
        frames(1);
        ASSERT_TRUE(advert());
        const double before = engine::Time::time();
        frames(30);
        EXPECT_EQ(engine::Time::time(), before) << "game time ran under the advert";
        EXPECT_EQ(shown(gm.pauseScreen), k.pausePanel);
        mediation::Mediation::instance().finish(mediation::AdOutcome::Complete);
        frames(2);
        EXPECT_FALSE(rt->applicationPaused());
        EXPECT_EQ(shown(gm.pauseScreen), k.pausePanel);
        EXPECT_EQ(gm.pauseButtonClick, k.pausePanel);
        EXPECT_EQ(engine::Time::timeScale(), k.pausePanel ? 0.0f : scale);
        EXPECT_EQ(engine::Time::time() > before, k.playsOn);
    }
}

TEST_F(MissionAdverts, TheHealthVideoRegeneratesAsSoonAsItEnds) {
    GameManager& gm = start();
    gm.ObjectiveContinue();
    frames(2);
    shooter::FpsPlayer& p = player();
    p.hitPoints = 50;
    p.regenerationDelay = 0;
    gm.HealthPackAds();
    frames(1);
    ASSERT_TRUE(advert());
    mediation::Mediation::instance().finish(mediation::AdOutcome::Complete);
    seconds(1);
    EXPECT_TRUE(p.healthRegeneration);
    EXPECT_GT(p.hitPoints, 50) << "health comes back without the player resuming anything";
}

// Going to the background while the advert is up is a leaving of its own: the mission waits behind the
// pause panel, whichever comes back first, the page or the advert's end.
TEST_F(MissionAdverts, GoingAwayUnderAnAdvertStillPauses) {
    for (const bool pageBackFirst : {true, false}) {
        SCOPED_TRACE(pageBackFirst ? "page back, then the advert ends" : "the advert ends, then the page is back");
        GameManager& gm = start();
        gm.ObjectiveContinue();
        frames(2);
        gm.HealthPackAds();
        frames(1);
        ASSERT_TRUE(advert());
        rt->setApplicationPaused(true);
        EXPECT_TRUE(shown(gm.pauseScreen));
        if (pageBackFirst) rt->setApplicationPaused(false);
        mediation::Mediation::instance().finish(mediation::AdOutcome::Complete);
        frames(2);
        EXPECT_EQ(rt->applicationPaused(), !pageBackFirst);
        if (!pageBackFirst) rt->setApplicationPaused(false);
        frames(2);
        EXPECT_FALSE(rt->applicationPaused());
        EXPECT_TRUE(gm.pauseButtonClick);
        EXPECT_TRUE(shown(gm.pauseScreen));
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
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
