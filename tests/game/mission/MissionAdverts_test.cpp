// The adverts a mission asks for: the banner goes at set-up, an interstitial on the way out of a
// mission unless the pause button already showed a video.
#include "game/mission/MissionFixture.h"

#include "packages/mediation/Mediation.h"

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
