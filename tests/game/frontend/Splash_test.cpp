// The splash scene: first-run values, the consent prompt holding the menu back, and the spinner and
// ring of the waiting screen.
#include "game/frontend/FrontEndFixture.h"

#include "game/frontend/Loading.h"

#include "engine/core/Objects.h"

using namespace frontend_testing;
using SplashTest = FrontEndTest;

TEST_F(SplashTest, AFreshInstallIsSeededAndThePromptHoldsTheMenuUntilAnAnswer) {
    drive({{"cmd", "load"}, {"scene", "Splash"}});
    stepSeconds(1.9);
    EXPECT_TRUE(shown("Canvas/Splash"));
    EXPECT_FALSE(shown("Canvas/GDPR"));
    stepSeconds(0.15);
    EXPECT_TRUE(shown("Canvas/GDPR")) << "the prompt follows waitForSecond";
    EXPECT_TRUE(shown("Canvas/Background"));
    EXPECT_FALSE(shown("Canvas/Splash"));
    EXPECT_EQ(timeScale(), 0.0f);

    step(600); // ten seconds of frames: game time stands still, the menu does not come
    EXPECT_EQ(scene(), "Splash");
    EXPECT_FALSE(drive({{"cmd", "ads.state"}})["initialized"].get<bool>()) << "no advert before an answer";

    press("Canvas/GDPR/Personal");
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(shown("Canvas/GDPR"));
    const json ads = drive({{"cmd", "ads.state"}});
    EXPECT_TRUE(ads["initialized"].get<bool>());
    EXPECT_EQ(ads["consent"], true);
    stepSeconds(1.9);
    EXPECT_EQ(scene(), "Splash");
    stepSeconds(0.15);
    EXPECT_EQ(scene(), "Menu") << "the menu follows waitForSecond after the answer";

    EXPECT_EQ(prefInt("GameCash"), 500);
    EXPECT_EQ(prefInt("FirstRun"), 1);
    EXPECT_EQ(prefInt("SoundOnOffButton"), 1);
    for (int slot : {3, 4, 5, 6, 7})
        EXPECT_EQ(prefInt("HaseWeapon" + std::to_string(slot)), slot == 6 ? 1 : 0) << slot;
}

// Each answer, and what the next start of the game does with it.
TEST_F(SplashTest, EachAnswerIsRecordedAndOnlyCancelAsksAgain) {
    struct Case {
        const char* button;
        int recorded; // -1: no answer recorded
    } cases[] = {{"Personal", 1}, {"Random", 0}, {"Cancel", -1}};
    TearDown(); // each case starts on a fresh install of its own
    std::vector<std::unique_ptr<testing_support::TempDir>> installs;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.button);
        installs.push_back(std::make_unique<testing_support::TempDir>());
        dataDir = installs.back()->str();
        start();
        toMenu(k.button);
        EXPECT_EQ(drive({{"cmd", "ads.state"}})["initialized"], true) << "initialised on every path";
        EXPECT_EQ(hasPref("MediationUserConsent"), k.recorded >= 0);
        if (k.recorded >= 0) {
            EXPECT_EQ(prefInt("MediationUserConsent"), k.recorded);
        }

        start(); // the next start of the game
        drive({{"cmd", "load"}, {"scene", "Splash"}});
        stepSeconds(2.05);
        EXPECT_EQ(shown("Canvas/GDPR"), k.recorded < 0);
        if (k.recorded >= 0) {
            EXPECT_EQ(timeScale(), 1.0f);
            EXPECT_EQ(drive({{"cmd", "ads.state"}})["initialized"], true) << "initialised as the splash goes";
            stepSeconds(2.0);
            EXPECT_EQ(scene(), "Menu") << "the menu follows 2 x waitForSecond";
        }
    }
}

TEST_F(SplashTest, ALaterStartWritesOnlyTheMissingCash) {
    setPref("FirstRun", 1);
    setPref("SoundOnOffButton", 0);
    drive({{"cmd", "load"}, {"scene", "Splash"}});
    step(1);
    EXPECT_EQ(prefInt("GameCash"), 500);
    EXPECT_FALSE(hasPref("HaseWeapon6"));
    EXPECT_EQ(prefInt("SoundOnOffButton", -1), 0);

    setPref("GameCash", 42);
    drive({{"cmd", "load"}, {"scene", "Splash"}});
    step(1);
    EXPECT_EQ(prefInt("GameCash"), 42) << "cash the player has is left alone";
}

// The ring pulses by frames, the spinner turns by game time: with the prompt open (time scale 0)
// the spinner stands still and the ring keeps pulsing.
TEST_F(SplashTest, RingPulsesByFramesAndSpinnerTurnsByGameTime) {
    drive({{"cmd", "load"}, {"scene", "Splash"}});
    auto* loading = engine::find("Loading")->getComponent<Loading>();
    ASSERT_NE(loading, nullptr);
    auto angle = [&] { return loading->rectComponent->transform().localEulerAngles().z; };
    auto fill = [&] { return loading->imageComp->fillAmount; };

    const float before = angle();
    step(6);
    EXPECT_NEAR(angle(), before - 200.0f * 6 / 60, 0.05f) << "200 degrees a second, negative sense";

    stepSeconds(2.0); // the prompt is open now
    ASSERT_EQ(timeScale(), 0.0f);
    const float still = angle();
    // One whole pulse at the default speeds: up by 0.005 a frame to 0.3, a frame to turn, down by
    // 0.01 a frame to below 0.02, a frame to turn.
    std::vector<float> fills;
    for (int i = 0; i < 200; ++i) {
        step(1);
        fills.push_back(fill());
    }
    EXPECT_FLOAT_EQ(angle(), still);
    float top = 0, bottom = 1;
    int rises = 0, falls = 0, holds = 0;
    for (size_t i = 1; i < fills.size(); ++i) {
        const float d = fills[i] - fills[i - 1];
        top = std::max(top, fills[i]);
        bottom = std::min(bottom, fills[i]);
        if (std::abs(d - 0.005f) < 1e-4f)
            ++rises;
        else if (std::abs(d + 0.01f) < 1e-4f)
            ++falls;
        else if (d == 0)
            ++holds;
        else
            ADD_FAILURE() << "step of " << d << " at frame " << i;
    }
    EXPECT_GT(rises, 55);
    EXPECT_GT(falls, 25);
    EXPECT_GE(holds, 2);
    EXPECT_LT(top, 0.3f + 0.005f + 1e-4f);
    EXPECT_GE(top, 0.3f - 1e-4f);
    EXPECT_LT(bottom, 0.02f);
}
