// The menu controller: start-up, cash, navigation, which handlers click, rewarded offers and links.
#include "game/frontend/FrontEndFixture.h"

using namespace frontend_testing;
using MenuTest = FrontEndTest;

namespace {
// Screens that must all be hidden when the menu starts. The main menu is left out because it is
// the one expected to show.
const char* const kMainScreens[] = {"Canvas/ExitScreen",     "Canvas/SettingScreen", "Canvas/MissionScreen",
                                    "Canvas/LevelScreen",    "Canvas/WeaponScreen",  "Canvas/LoadingScreen",
                                    "Canvas/MoreCashScreen", "Canvas/RewardScreen"};
}

// The same checks run on a fresh menu and again on a reloaded one. Each pass ends by leaving
// screens open and time stopped, so the second pass proves that loading the scene resets both.
TEST_F(MenuTest, StartUpShowsOnlyTheMainMenuWithTheCashAndRunsTimeAgain) {
    toMenu();
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        EXPECT_EQ(timeScale(), 1.0f);
        EXPECT_TRUE(shown("Canvas/MainMenu"));
        for (const char* screen : kMainScreens)
            EXPECT_FALSE(shown(screen)) << screen;
        // The seeded 500 must appear on both cash bars, including the one on the weapon screen
        // that is still hidden.
        EXPECT_EQ(text("Canvas/MainMenu/TopBar/Cash/CashText"), "500");
        EXPECT_EQ(text("Canvas/WeaponScreen/CashBar/Cash/CashText"), "500");
        EXPECT_EQ(text("Canvas/MainMenu/AK47Video/Counter/RewardedVideoText"), "3")
            << "seeded by the adverts";
        EXPECT_EQ(field("Menu", "Menu", "mission"), "GamePlay");

        // Coming back from a mission that froze the game, with screens left open.
        menu("MissionScreen");
        menu("MoreCashScreen");
        drive({{"cmd", "timescale"}, {"value", 0}});
        drive({{"cmd", "load"}, {"scene", "Menu"}});
        step(1);
    }
}

TEST_F(MenuTest, AK47ButtonGoesWithinAFrameOfTheRewardAndStaysGone) {
    toMenu();
    EXPECT_TRUE(shown("Canvas/MainMenu/AK47Video"));
    // Writes the flag directly and calls no menu handler, so the running menu has to notice the
    // change by itself within one step. The reload afterwards checks that the flag also hides the
    // button at start-up.
    setPref("AK47RewardedButton", 1);
    step(1);
    EXPECT_FALSE(shown("Canvas/MainMenu/AK47Video"));
    drive({{"cmd", "load"}, {"scene", "Menu"}});
    step(1);
    EXPECT_FALSE(shown("Canvas/MainMenu/AK47Video"));
}

// Which handlers play the click before they act, and which make no sound.
TEST_F(MenuTest, ClickTable) {
    toMenu();
    // The rows run in order on one menu with no reload between them, so each handler starts from
    // whatever screens the earlier rows left open.
    struct Case {
        const char* handler;
        bool clicks;
        // Stays null for handlers called without an argument; MissionSelect is given the mission's
        // name.
        json arg = nullptr;
    } cases[] = {
        {"ExitScreen", false},
        {"No", true},
        {"SettingScreen", false},
        {"Back", true},
        {"WeaponScreen", false},
        {"MissionScreen", false},
        {"MoreCashScreen", false},
        {"MoreCashScreenClose", true},
        {"ShowRewardedVideoFreeCash", true},
        {"RewardFreeCashScreenClose", true},
        {"ShowRewardedVideoAK47", true},
        {"RewardScreenClose", true},
        {"ShowRewardedVideoLevel", true},
        {"RewardLevelScreenClose", true},
        {"shareOnTwitter", true},
        {"shareOnFacebook", true},
        {"RateUs", true},
        {"MoreGame", true},
        {"ShowCrossPermotionAd", false},
        {"MissionSelect", false, "GamePlayNight"},
        {"PlayGame", true},
        {"LevelSelect", true},
        {"BackToMissionScreen", false},
    };
    drive({{"cmd", "ads.configure"}, {"fill", false}}); // no advert covers the menu meanwhile
    for (const auto& k : cases) {
        SCOPED_TRACE(k.handler);
        // Each click played gets a new id, so a changed id means that the handler clicked. It is
        // compared before any step, which catches only a click made during the call itself.
        const int before = clickId();
        menu(k.handler, k.arg);
        EXPECT_EQ(clickId() != before, k.clicks);
        // Left running, the typing would change the click id during the next row, which expects
        // silence.
        if (std::string(k.handler) == "LevelSelect") menu("BackToMissionScreen"); // stop its typing clicks
        step(1);
    }
}

TEST_F(MenuTest, NavigationShowsOneMainScreenAndBackReturnsFromEach) {
    toMenu();
    struct Case {
        const char* open;
        const char* screen;
    } cases[] = {{"SettingScreen", "Canvas/SettingScreen"},
                 {"WeaponScreen", "Canvas/WeaponScreen"},
                 {"MissionScreen", "Canvas/MissionScreen"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.open);
        menu(k.open);
        EXPECT_FALSE(shown("Canvas/MainMenu"));
        EXPECT_TRUE(shown(k.screen));
        menu("Back");
        EXPECT_TRUE(shown("Canvas/MainMenu"));
        // Checks all three screens and not just the one opened, so a screen left over from an
        // earlier row would show up too.
        for (const char* s : {"Canvas/SettingScreen", "Canvas/WeaponScreen", "Canvas/MissionScreen"})
            EXPECT_FALSE(shown(s)) << s;
    }
    // Back leaves the mission list alone: it has a back of its own.
    menu("MissionScreen");
    // PlayGame leads from the mission list to the level screen. Back must leave that screen
    // showing, and only BackToMissionScreen goes up one level.
    menu("PlayGame");
    menu("Back");
    EXPECT_TRUE(shown("Canvas/LevelScreen"));
    menu("BackToMissionScreen");
    EXPECT_TRUE(shown("Canvas/MissionScreen"));
    EXPECT_FALSE(shown("Canvas/LevelScreen"));
}

TEST_F(MenuTest, QuitPromptAsksForAnAdvertEachTimeItOpens) {
    toMenu();
    // A manual advert stays on screen until it is finished by command, which gives the test time
    // to inspect it.
    drive({{"cmd", "ads.configure"}, {"outcome", "manual"}});
    menu("ExitScreen");
    EXPECT_TRUE(shown("Canvas/ExitScreen"));
    EXPECT_FALSE(shown("Canvas/MainMenu"));
    json state = drive({{"cmd", "ads.state"}});
    // Must hold before the format is read, because the field is null when no advert is showing.
    ASSERT_TRUE(state["shown"].is_object());
    EXPECT_EQ(state["shown"]["format"], "rewarded");
    drive({{"cmd", "ads.finish"}, {"outcome", "complete"}});
    step(2);
    const int cash = prefInt("GameCash");
    menu("No");
    EXPECT_TRUE(shown("Canvas/MainMenu"));
    EXPECT_TRUE(drive({{"cmd", "ads.state"}})["shown"].is_null()) << "No asks for nothing";
    EXPECT_EQ(prefInt("GameCash"), cash) << "the prompt's advert pays nothing";

    // Yes only raises a quit request that the test can read; the process carries on.
    menu("Yes");
    EXPECT_TRUE(rt->quitRequested());
}

TEST_F(MenuTest, FreeCashOfferClosesAtOnceAndPaysOnlyAWatchedVideo) {
    toMenu();
    // The skipped video goes first. A completed one opens the reward screen, which stays open
    // until its own close handler runs after the loop, and would spoil the skip case's check that
    // it is hidden.
    for (const char* outcome : {"skip", "complete"}) {
        SCOPED_TRACE(outcome);
        drive({{"cmd", "ads.configure"}, {"outcome", outcome}});
        menu("MoreCashScreen");
        EXPECT_TRUE(shown("Canvas/MoreCashScreen"));
        EXPECT_TRUE(shown("Canvas/MainMenu")) << "the offer lies over the menu";
        const int cash = prefInt("GameCash");
        menu("ShowRewardedVideoFreeCash");
        // Checked before any step, so the offer must close in the handler itself, whatever the
        // video's outcome turns out to be.
        EXPECT_FALSE(shown("Canvas/MoreCashScreen"));
        step(3);
        const bool paid = std::string(outcome) == "complete";
        // From the starting 500, a skipped video leaves 500 and a completed one gives 600. The
        // label must agree in both cases.
        EXPECT_EQ(prefInt("GameCash"), cash + (paid ? 100 : 0));
        EXPECT_EQ(shown("Canvas/RewardFreeCashScreen"), paid);
        EXPECT_EQ(text("Canvas/MainMenu/TopBar/Cash/CashText"), std::to_string(cash + (paid ? 100 : 0)));
    }
    menu("RewardFreeCashScreenClose");
    EXPECT_FALSE(shown("Canvas/RewardFreeCashScreen"));
}

// The cash labels a free-cash video refreshes are those of the menu on screen when it ends: a
// menu loaded again while the video shows receives the reward, not the one that asked for it.
TEST_F(MenuTest, FreeCashEndingAfterTheMenuReloadedRefreshesTheNewMenu) {
    toMenu();
    drive({{"cmd", "ads.configure"}, {"outcome", "manual"}});
    menu("MoreCashScreen");
    menu("ShowRewardedVideoFreeCash");
    const int cash = prefInt("GameCash");
    // The manual advert is still open during this load, so the menu that asked for it is gone by
    // the time the reward arrives.
    drive({{"cmd", "load"}, {"scene", "Menu"}});
    step(1);
    setPref("GameCash", cash + 7); // so the new menu's labels show a value the reward must replace
    drive({{"cmd", "ads.finish"}, {"outcome", "complete"}});
    step(2);
    // The 107 is the 7 written above plus the reward of 100, so 500 becomes 607. A total of 600
    // would mean that the reward was added to a balance read before the reload.
    EXPECT_EQ(prefInt("GameCash"), cash + 107);
    EXPECT_EQ(text("Canvas/MainMenu/TopBar/Cash/CashText"), std::to_string(cash + 107));
    EXPECT_EQ(text("Canvas/WeaponScreen/CashBar/Cash/CashText"), std::to_string(cash + 107));
}

TEST_F(MenuTest, StorePagesOpenFromTheLinkSettings) {
    toMenu();
    // The rating link must carry the application id reported by the device, so a known one is set
    // before the handlers run.
    drive({{"cmd", "device"}, {"appId", "com.example.squad"}});
    menu("RateUs");
    menu("MoreGame");
    const json urls = drive({{"cmd", "urls"}})["urls"];
    // Keeps the size() - 2 below from wrapping round on a short list. Only the last two links are
    // compared, in the order of the calls, so any opened earlier do no harm.
    ASSERT_GE(urls.size(), 2u);
    EXPECT_EQ(urls[urls.size() - 2], "https://play.google.com/store/apps/details?id=com.example.squad");
    EXPECT_EQ(urls.back(), "https://play.google.com/store/apps/dev?id=6112743518230964317&hl=en");
}

TEST_F(MenuTest, CrossPromotionButtonOpensTheFullScreenPromotionWithoutAClick) {
    toMenu();
    // The promotion's canvas does not exist at all before the press, rather than being present but
    // hidden.
    EXPECT_FALSE(get("CanvasCrossPromotion")["exists"].get<bool>());
    const int before = clickId();
    // Goes through the real button, where the click table calls the handler directly, so this also
    // covers the button's wiring.
    press("Canvas/MainMenu/CrossPromotion");
    step(1);
    EXPECT_TRUE(shown("CanvasCrossPromotion"));
    EXPECT_EQ(clickId(), before);
}
