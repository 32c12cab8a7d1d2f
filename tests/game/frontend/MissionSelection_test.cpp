// Choosing a mission set and a mission: unlocking, the default mission, scrolling, typing the
// objective, the set pictures and loading the game scene.
#include "game/frontend/FrontEndFixture.h"

#include "game/data/GameData.h"
#include "game/data/StaticKey.h"
#include "game/frontend/Menu.h"

#include "engine/core/Objects.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <chrono>
#include <set>
#include <thread>

using namespace frontend_testing;
using MissionSelectionTest = FrontEndTest;

namespace {
// Follows the way from the set cards through the mission list to the game scene, comparing the
// buttons with the saved state. LevelCompleteByUser decides which missions are open; opening the
// list or tapping an open mission writes the choice twice, as two-digit text in LevelToPlay and as
// a number in LastLevelSelected. Tests that need some progress store it before toMenu(), and the
// list is opened only after that. The path here ends in a slash, so a button's name can be added
// directly.
const std::string kList = "Canvas/LevelScreen/Missions/Content/";

// Buttons are named by their two-digit mission number: mission 4 is ".../Content/04".
std::string levelButton(int mission) {
    return kList + FormatTwoDigits(mission);
}

// Missions count from 1 but their data from 0, so mission 4 reads entry 3. Needs
// GameData::instance, so call it only once the game is running.
std::string objective(int mission) {
    return GameData::instance->getSelectedLevelInformation(mission - 1).getLevelDescription();
}
} // namespace

class MissionList : public MissionSelectionTest {
  protected:
    // Call after toMenu(). Goes through the mission screen as a player would; the frame at the end
    // lays the list out, without which the positions measured later would not be the drawn ones.
    void openList() {
        menu("MissionScreen");
        press("Canvas/MissionScreen/Play");
        step(1); // laid out as drawn
    }
    bool playable(int m) { return get(levelButton(m))["interactable"]; }
    // `child` must be 0 to 3 and picks the layer by its place in the array: layer(2, 3) asks for
    // ".../02/Lock".
    bool layer(int m, int child) {
        return shown(levelButton(m) + "/" + std::array{"Picture", "Frame", "Shade", "Lock"}[child]);
    }
    // Horizontal distance of a level button's centre from the middle of the list's view.
    float offsetFromViewCentre(int m) {
        const float view = get("Canvas/LevelScreen/Missions")["position"][0];
        const float button = get(levelButton(m))["position"][0];
        // Positive when the button lies to the right of the middle, near 0 when the list has been
        // scrolled to it.
        return button - view;
    }
};

TEST_F(MissionList, FreshInstallOffersOnlyTheFirstMissionAndChoosesIt) {
    toMenu();
    openList();
    EXPECT_TRUE(shown("Canvas/LevelScreen"));
    EXPECT_FALSE(shown("Canvas/MissionScreen"));
    EXPECT_TRUE(playable(1));
    for (int m = 2; m <= 20; ++m)
        EXPECT_FALSE(playable(m)) << m;
    // Nothing was tapped: opening the list is enough to choose a mission and store it.
    EXPECT_EQ(prefString("LevelToPlay"), "01");
    EXPECT_EQ(prefInt("LastLevelSelected"), 1);
    EXPECT_TRUE(layer(1, 1));
    EXPECT_FALSE(layer(1, 2)) << "the marked mission is drawn without layer 2";
    EXPECT_FALSE(layer(1, 3));
    EXPECT_TRUE(layer(2, 3)) << "a locked button keeps its lock mark";
    EXPECT_NEAR(offsetFromViewCentre(1), 0, 1) << "scrolled to button 01";
}

// Unlock progress 3: missions 1 to 4 playable, "03" chosen and scrolled to; tapping "04" moves the
// mark without scrolling and types mission 4's objective afresh.
TEST_F(MissionList, UnlockProgressThree) {
    setPref("LevelCompleteByUser", 3);
    toMenu();
    openList();
    // Progress counts completed missions, and one more is open: 3 completed makes 1 to 4 playable.
    for (int m = 1; m <= 20; ++m)
        EXPECT_EQ(playable(m), m <= 4) << m;
    // The mission chosen by default is the last one completed, not the newest one open, which
    // would be "04".
    EXPECT_EQ(prefString("LevelToPlay"), "03");
    EXPECT_EQ(prefInt("LastLevelSelected"), 3);
    EXPECT_NEAR(offsetFromViewCentre(3), 0, 1);
    for (int m = 1; m <= 4; ++m) {
        EXPECT_TRUE(layer(m, 1)) << m;
        // Of the open missions, only the chosen one goes without its shade.
        EXPECT_EQ(layer(m, 2), m != 3) << m;
        EXPECT_FALSE(layer(m, 3)) << m;
    }

    stepSeconds(0.5); // part of mission 3's objective is on the label
    // The path without its final slash names the moving content itself, whose position changes
    // when the list scrolls.
    const json contentBefore = get(kList.substr(0, kList.size() - 1))["position"];
    press(levelButton(4));
    EXPECT_EQ(prefString("LevelToPlay"), "04");
    EXPECT_EQ(prefInt("LastLevelSelected"), 4);
    EXPECT_TRUE(layer(3, 2));
    EXPECT_FALSE(layer(4, 2));
    step(1);
    EXPECT_EQ(get(kList.substr(0, kList.size() - 1))["position"], contentBefore) << "no scrolling on a tap";
    const std::string typed = text("Canvas/LevelScreen/Objective/Text");
    EXPECT_EQ(typed, objective(4).substr(0, typed.size()));
    // One frame after the tap, at most two characters can be there. Half a second of typing had
    // gone before, so a label that was not cleared would be longer.
    EXPECT_LE(typed.size(), 2u) << "typing starts again from an empty label";
}

TEST_F(MissionList, ObjectiveIsTypedOneCharacterPerTwentiethOfASecondWithAClickEach) {
    toMenu();
    openList();
    const std::string message = objective(1);
    ASSERT_GT(message.size(), 10u);
    // Starts with the click of the first character, already typed by the frame at the end of
    // openList().
    std::set<int> clicks{clickId()};
    for (size_t typed = 1; typed <= message.size(); ++typed) {
        EXPECT_EQ(text("Canvas/LevelScreen/Objective/Text"), message.substr(0, typed));
        stepSeconds(0.05);
        clicks.insert(clickId());
    }
    // A message of 40 characters gives the first id and 39 more from the loop. The loop's last
    // step comes after the whole text is typed and must add none.
    EXPECT_EQ(clicks.size(), message.size());
    step(10);
    EXPECT_EQ(text("Canvas/LevelScreen/Objective/Text"), message);
    EXPECT_EQ(rt->activeScene().name(), "Menu");
    // The text alone can't show this: a routine that kept running with nothing left to type would
    // leave the label unchanged.
    EXPECT_EQ(engine::find("Menu")->getComponent<Menu>()->routineCount(), 0u) << "the typing ends itself";
}

TEST_F(MissionList, StartingDuringTypingStopsItShowsTheLoadingScreenAndAsksForAnInterstitial) {
    toMenu();
    // Holds the interstitial open until ads.finish, so the loading screen and the stopped text can
    // be checked while the menu is still there.
    drive({{"cmd", "ads.configure"}, {"outcome", "manual"}});
    menu("MissionScreen");
    press("Canvas/MissionScreen/Card2");
    EXPECT_EQ(prefString("MissionName"), "GamePlayNight");
    press("Canvas/MissionScreen/Play");
    // Long enough for a few characters but not for the whole objective, so Start comes in the
    // middle of the typing.
    stepSeconds(0.3);
    press("Canvas/LevelScreen/Start");
    const std::string stopped = text("Canvas/LevelScreen/Objective/Text");
    EXPECT_FALSE(stopped.empty());
    EXPECT_LT(stopped.size(), objective(1).size());
    EXPECT_TRUE(shown("Canvas/LoadingScreen"));
    EXPECT_FALSE(shown("Canvas/LevelScreen"));
    const json ad = drive({{"cmd", "ads.state"}})["shown"];
    ASSERT_TRUE(ad.is_object());
    EXPECT_EQ(ad["format"], "interstitial");
    step(1);
    EXPECT_EQ(text("Canvas/LevelScreen/Objective/Text"), stopped) << "the text stops where it was";
    drive({{"cmd", "ads.finish"}, {"outcome", "close"}});
    // The scene file is read on another thread: wait for it by the clock, not by a frame count.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // scene() steps by zero frames, so asking costs no game time; step(1) lets the load move on
    // and the short sleep leaves time to the reading thread. If the load never ends, the deadline
    // turns a hang into a failure at the check below.
    while (scene() == "Menu" && std::chrono::steady_clock::now() < deadline) {
        step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(scene(), "GamePlayNight") << "the chosen set's game scene replaces the menu";
}

TEST(LoadingLabel, BarIsFullAtNineTenthsAndTheLabelNeverReachesAHundred) {
    // The bar is progress / 0.9, held at 1, and the label is one below the bar's whole percentage
    // but not under 0. So 0.45 gives a bar of 0.5 and 50 - 1 = "49 %", 0.0189 gives 0.021 and "1
    // %", and a full bar stays at "99 %".
    const struct {
        float progress;
        float bar;
        const char* label;
    } cases[] = {{0, 0, "0 %"},         {0.009f, 0.01f, "0 %"}, {0.0189f, 0.021f, "1 %"},
                 {0.45f, 0.5f, "49 %"}, {0.9f, 1, "99 %"},      {1, 1, "99 %"}};
    for (const auto& k : cases) {
        EXPECT_NEAR(Menu::LoadingBarValue(k.progress), k.bar, 1e-3f) << k.progress;
        EXPECT_EQ(Menu::LoadingProgressText(k.progress), k.label) << k.progress;
    }
}

// The set cards highlight the chosen set; the list's pictures follow the set chosen last.
TEST_F(MissionSelectionTest, SetCardsAndPicturesFollowTheChosenSet) {
    toMenu();
    menu("MissionScreen");
    step(1);
    const std::string cards = "Canvas/MissionScreen/";
    auto highlighted = [&] {
        // The order is fixed: card 1 normal, card 1 selected, card 2 normal, card 2 selected. The
        // rows below rely on it.
        return std::array{shown(cards + "Card1/Normal"), shown(cards + "Card1/Selected"),
                          shown(cards + "Card2/Normal"), shown(cards + "Card2/Selected")};
    };
    using Row = std::array<bool, 4>;
    // The extra brackets keep the macro from splitting the row at its commas.
    EXPECT_EQ(highlighted(), (Row{false, true, true, false})) << "the first set at every visit";
    call("Canvas/MissionScreen", "MissionSprites", "UpdateMissionFrame", "GamePlayNight");
    EXPECT_EQ(highlighted(), (Row{true, false, false, true}));
    call("Canvas/MissionScreen", "MissionSprites", "UpdateMissionFrame", "Desert");
    EXPECT_EQ(highlighted(), (Row{true, false, false, true})) << "another name changes no card";

    struct Case {
        const char* set;
        const char* picture;
    } cases[] = {{"GamePlayNight", "pictures/mission_night_"}, {"GamePlay", "pictures/mission_day_"}};
    // The night set goes first because the day set is the starting one: the pictures must change,
    // and then change back.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.set);
        menu("MissionSelect", k.set);
        EXPECT_EQ(field("Menu", "Menu", "mission"), k.set);
        menu("PlayGame");
        // The first and the last button stand for the list: for mission 20 of the night set the
        // picture is "pictures/mission_night_20.png".
        for (int m : {1, 20})
            EXPECT_EQ(field(levelButton(m) + "/Picture", "Image", "sprite"),
                      std::string(k.picture) + FormatTwoDigits(m) + ".png");
        menu("BackToMissionScreen");
    }
}

TEST_F(MissionList, ClosingTheUnlockRewardOpensTheNextMission) {
    toMenu();
    openList();
    ASSERT_FALSE(playable(2));
    // Must come before the handler asks for the video, since the outcome decides whether the
    // mission is unlocked.
    drive({{"cmd", "ads.configure"}, {"outcome", "complete"}});
    menu("ShowRewardedVideoLevel");
    step(3);
    EXPECT_EQ(prefInt("LevelCompleteByUser"), 1);
    EXPECT_TRUE(shown("Canvas/RewardLevelScreen"));
    menu("RewardLevelScreenClose");
    EXPECT_FALSE(shown("Canvas/RewardLevelScreen"));
    // The list was not opened again, so closing the reward has to refresh the buttons already on
    // screen.
    EXPECT_TRUE(playable(2));
}

// A tap on a locked mission answers with a bubble of its own above that button, naming the mission
// to complete first; the locked button stays locked and unchosen. Completed missions carry a tick.
TEST_F(MissionList, ALockedMissionSaysWhatToCompleteAndCompletedOnesAreTicked) {
    setPref("LevelCompleteByUser", 2);
    toMenu();
    openList();
    for (int m = 1; m <= 5; ++m)
        EXPECT_EQ(shown(levelButton(m) + "/Tick"), m <= 2) << m;
    const std::string bubble = "Canvas/LevelScreen/LockedHint";
    EXPECT_FALSE(shown(bubble));

    // With 2 completed, missions 1 to 3 are open and 02 is chosen. The locked ones are tapped
    // first because the tap on 3 changes the choice. It comes a frame after the bubble for 4 was
    // seen, so it also shows that tapping an open mission takes the bubble away.
    const struct {
        int mission;
        bool answers;
        const char* words;
    } taps[] = {{5, true, "Complete mission 04 first"}, {4, true, "Complete mission 03 first"},
                {3, false, nullptr}}; // playable: chosen, no bubble
    for (const auto& k : taps) {
        SCOPED_TRACE(k.mission);
        engine::Vec3 c[4];
        engine::ui::RectTransform::of(*engine::find(levelButton(k.mission))).worldCorners(c);
        const float h = static_cast<float>(engine::Screen::height());
        // Opposite corners give the button's centre. Corners are measured upwards from the bottom
        // and taps downwards from the top, hence the height less y: a centre at 300 on a screen
        // 1080 high is tapped at 780.
        const float x = (c[0].x + c[2].x) / 2, y = h - (c[0].y + c[2].y) / 2;
        drive({{"cmd", "tap"}, {"x", x}, {"y", y}});
        step(1);
        EXPECT_EQ(shown(bubble), k.answers);
        if (!k.answers) {
            EXPECT_EQ(prefString("LevelToPlay"), FormatTwoDigits(k.mission));
            continue;
        }
        EXPECT_EQ(text(bubble + "/Text"), k.words);
        EXPECT_FALSE(playable(k.mission));
        EXPECT_EQ(prefString("LevelToPlay"), "02") << "a locked tap chooses nothing";
        engine::Vec3 b[4];
        engine::ui::RectTransform::of(*engine::find(bubble)).worldCorners(b);
        // Compares the bubble's bottom edge with the button's top edge, allowing 12 pixels either
        // way.
        EXPECT_NEAR(b[0].y, c[1].y, 12) << "sits on the button's top edge";
        EXPECT_LE(b[0].x, x) << "over the button (kept on screen at the list's ends)";
        EXPECT_GE(b[2].x, x);
        // The bubble may reach past the left or right edge of the screen by at most 14 pixels.
        EXPECT_GE(b[0].x, -14.0f);
        EXPECT_LE(b[2].x, static_cast<float>(engine::Screen::width()) + 14);
    }
    stepSeconds(2);
    EXPECT_FALSE(shown(bubble)) << "the bubble goes after a moment";
}
