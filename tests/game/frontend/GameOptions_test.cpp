// The settings screen's further choices: advertising consent, look sensitivity and the frame cap.
#include "game/frontend/FrontEndFixture.h"

#include "game/frontend/GameOptions.h"

#include "engine/core/FrameRate.h"
#include "engine/render/QualityTiers.h"

using namespace frontend_testing;
using GameOptionsTest = FrontEndTest;

// Starts with personal consent given, so its button is greyed as the choice in force. Pressing the
// other must reach the advert package, the stored setting and both buttons together.
TEST_F(GameOptionsTest, ConsentCanBeChangedLaterThroughTheAdPackage) {
    toMenu("Personal");
    menu("SettingScreen");
    step(1);
    const std::string personal = "Canvas/SettingScreen/Ads/Personal",
                      standard = "Canvas/SettingScreen/Ads/Standard";
    EXPECT_FALSE(get(personal)["interactable"].get<bool>());
    press(standard);
    EXPECT_EQ(drive({{"cmd", "ads.state"}})["consent"], false);
    // The -1 fallback keeps a stored 0 apart from nothing stored at all.
    EXPECT_EQ(prefInt("MediationUserConsent", -1), 0);
    EXPECT_TRUE(get(personal)["interactable"].get<bool>());
    EXPECT_FALSE(get(standard)["interactable"].get<bool>());
}

// The range is 0.2 to 3, and it is held both when the slider changes and when the stored value is
// read back.
TEST_F(GameOptionsTest, SensitivityIsStoredWithinItsRange) {
    toMenu();
    menu("SettingScreen");
    step(1);
    const std::string slider = "Canvas/SettingScreen/Look/Slider";
    EXPECT_FLOAT_EQ(get(slider)["value"].get<float>(), 1.0f);
    struct Case {
        // 2.5 lies inside the range and is kept, 0.05 is raised to 0.2, and 9 is lowered to 3. The
        // label check after the loop relies on 9 coming last.
        double set, stored;
    } cases[] = {{2.5, 2.5}, {0.05, 0.2}, {9, 3}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.set);
        // Setting the field and calling the handler are two steps, so the test does not depend on
        // the set raising the slider's change event.
        drive({{"cmd", "set"},
               {"path", slider},
               {"component", "Slider"},
               {"field", "value"},
               {"value", k.set}});
        call("Canvas/SettingScreen", "GameOptions", "SensitivityChanged");
        // The tolerance is needed because a value such as 0.2 differs slightly as a float and as a
        // double.
        EXPECT_NEAR(GameOptions::lookSensitivity(), k.stored, 1e-5);
    }
    EXPECT_EQ(text("Canvas/SettingScreen/Look/Value"), "3.0");
    // Writes 40 straight into the saved settings, past the slider's handler, so only a limit
    // applied on reading can give 3.
    drive({{"cmd", "prefs.set"}, {"key", "LookSensitivity"}, {"type", "float"}, {"value", 40}});
    EXPECT_FLOAT_EQ(GameOptions::lookSensitivity(), 3.0f) << "a bad stored value reads within the range";
}

TEST_F(GameOptionsTest, FrameCapIsStoredAndAppliedAtOnceAndAtTheNextStart) {
    toMenu();
    EXPECT_EQ(engine::FrameRate::target(), 60);
    menu("SettingScreen");
    step(1);
    press("Canvas/SettingScreen/Fps/Fps30");
    EXPECT_EQ(engine::FrameRate::target(), 30);
    EXPECT_EQ(prefInt("FrameRateCap"), 30);
    EXPECT_FALSE(get("Canvas/SettingScreen/Fps/Fps30")["interactable"].get<bool>());

    // The target is static and outlives a restart inside one process. Clearing it means the 30
    // seen after the splash can only come from the stored cap.
    engine::FrameRate::setTarget(0);
    start();
    drive({{"cmd", "load"}, {"scene", "Splash"}});
    step(1);
    EXPECT_EQ(engine::FrameRate::target(), 30);
    // Leaves no cap behind for tests that run later in the same process.
    engine::FrameRate::setTarget(0);
}

// The wait is the frame's length less the time already used, and not below zero. At 30 fps a frame
// lasts about 0.0333 s, so 0.010 s of work leaves about 0.0233 s. At 60 fps, 0.05 s has overrun
// the 0.0167 s frame and leaves nothing. A target of zero or less means no cap, hence no wait.
TEST(FrameRate, WaitsOutWhatIsLeftOfTheFrame) {
    const struct {
        int fps;
        double elapsed, wait;
    } cases[] = {{30, 0.010, 1.0 / 30 - 0.010},
                 {60, 0.005, 1.0 / 60 - 0.005},
                 {60, 0.05, 0},
                 {0, 0.001, 0},
                 {-5, 0, 0}};
    for (const auto& k : cases) {
        engine::FrameRate::setTarget(k.fps);
        EXPECT_NEAR(engine::FrameRate::waitAfter(k.elapsed), k.wait, 1e-9) << k.fps << " " << k.elapsed;
    }
    engine::FrameRate::setTarget(0);
}

TEST_F(GameOptionsTest, TheNextMissionsPlayerLooksWithTheStoredSensitivity) {
    toMenu();
    // Both values lie within the allowed range, so they must arrive unchanged. Two different ones
    // show that each mission load reads the setting afresh.
    for (float stored : {2.5f, 0.4f}) {
        SCOPED_TRACE(stored);
        drive({{"cmd", "prefs.set"}, {"key", "LookSensitivity"}, {"type", "float"}, {"value", stored}});
        drive({{"cmd", "load"}, {"scene", "GamePlay"}});
        step(2);
        const json players = drive({{"cmd", "find"}, {"component", "FpsPlayer"}})["paths"];
        // Stops here if the player is missing, since the next check indexes the first path.
        ASSERT_EQ(players.size(), 1u);
        EXPECT_FLOAT_EQ(field(players[0], "FpsPlayer", "lookSensitivity").get<float>(), stored);
    }
}

TEST_F(GameOptionsTest, RenderQualityIsStoredAndAppliedAtOnceAndAtTheNextStart) {
    toMenu();
    EXPECT_EQ(engine::RenderQuality::choice(), engine::QualityChoice::Auto) << "auto until the player chooses";
    menu("SettingScreen");
    step(1);
    const std::string row = "Canvas/SettingScreen/Quality/";
    EXPECT_FALSE(get(row + "Auto")["interactable"].get<bool>());
    // No row is Auto, so its button must be enabled after each press. Medium comes last because
    // the restart below expects the last choice pressed.
    const struct {
        const char* button;
        engine::QualityChoice choice;
        const char* stored;
    } cases[] = {{"Low", engine::QualityChoice::Low, "low"},
                 {"High", engine::QualityChoice::High, "high"},
                 {"Medium", engine::QualityChoice::Medium, "medium"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.button);
        press(row + k.button);
        EXPECT_EQ(engine::RenderQuality::choice(), k.choice);
        EXPECT_EQ(prefString("RenderQuality"), k.stored);
        EXPECT_FALSE(get(row + k.button)["interactable"].get<bool>());
        EXPECT_TRUE(get(row + "Auto")["interactable"].get<bool>());
    }

    // The choice is static too, so it is moved off Medium before the restart to prove that the
    // splash start restores it from the saved name.
    engine::RenderQuality::setChoice(engine::QualityChoice::Auto);
    start();
    drive({{"cmd", "load"}, {"scene", "Splash"}});
    step(1);
    EXPECT_EQ(engine::RenderQuality::choice(), engine::QualityChoice::Medium) << "the stored choice at a new start";

    // Medium is in force at this point, so ending on Auto shows that an unknown name resets the
    // choice and does not just leave the previous one standing.
    setPref("RenderQuality", std::string("ultra"));
    GameOptions::applyRenderQuality();
    EXPECT_EQ(engine::RenderQuality::choice(), engine::QualityChoice::Auto) << "an unknown stored name is auto";
}

// Aim assist is on for a fresh player and follows the stored choice into the next mission.
TEST_F(GameOptionsTest, TheNextMissionsPlayerAimsWithTheStoredAimAssist) {
    toMenu();
    // The row with nothing stored must come first, because no later step removes the setting once
    // it has been written.
    const struct {
        int stored; // -1: nothing stored
        bool assisted;
    } cases[] = {{-1, true}, {0, false}, {1, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.stored);
        if (k.stored >= 0) drive({{"cmd", "prefs.set"}, {"key", "AimAssist"}, {"type", "int"}, {"value", k.stored}});
        drive({{"cmd", "load"}, {"scene", "GamePlay"}});
        step(2);
        const json players = drive({{"cmd", "find"}, {"component", "FpsPlayer"}})["paths"];
        ASSERT_EQ(players.size(), 1u);
        EXPECT_EQ(field(players[0], "FpsPlayer", "aimAssist").get<bool>(), k.assisted);
    }
}

// The touch settings' AIM ASSIST buttons store the choice, grey the one in force, and the next
// mission's player aims with it.
TEST_F(GameOptionsTest, TheAimAssistButtonsStoreTheChoiceForTheNextMission) {
    toMenu();
    const std::string panel = "Canvas/SettingScreen/TouchLayoutScreen/Panel/";
    // Off goes first because a fresh player already has the assist on, so each press is a real
    // change of state.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        drive({{"cmd", "call"}, {"path", "Menu"}, {"component", "Menu"}, {"op", "SettingScreen"}});
        drive({{"cmd", "call"}, {"path", "Canvas/SettingScreen"}, {"component", "TouchLayoutEditor"},
               {"op", "OpenTouchLayout"}});
        step(2);
        drive({{"cmd", "press"}, {"path", panel + (on ? "AimAssistOn" : "AimAssistOff")}});
        step(1);
        EXPECT_EQ(drive({{"cmd", "prefs.get"}, {"key", "AimAssist"}})["value"], on ? 1 : 0);
        EXPECT_EQ(drive({{"cmd", "get"}, {"path", panel + "AimAssistOn"}})["interactable"], !on);
        EXPECT_EQ(drive({{"cmd", "get"}, {"path", panel + "AimAssistOff"}})["interactable"], on);
        drive({{"cmd", "load"}, {"scene", "GamePlay"}});
        step(2);
        const json players = drive({{"cmd", "find"}, {"component", "FpsPlayer"}})["paths"];
        ASSERT_EQ(players.size(), 1u);
        EXPECT_EQ(field(players[0], "FpsPlayer", "aimAssist").get<bool>(), on);
        // Returns to the menu scene, where the next pass needs the menu object and the settings
        // canvas again.
        drive({{"cmd", "load"}, {"scene", "Menu"}});
        step(2);
    }
}
