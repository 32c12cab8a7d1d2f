// Advertising as a player meets it, through the automation driver on the game's own scenes: the
// menu's rewarded offers and banner, the mission's interstitials, pause advert, health pack and
// double reward, and the share buttons. `ads.configure` and `ads.finish` decide fill and outcome.
#include "support/TestRuntime.h"

#include "engine/automation/Driver.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using nlohmann::json;

// Plays the game's Splash, Menu and GamePlay scenes through JSON requests and checks what each
// advert leads to in saved values, labels and panels. Every test works on the one runtime held
// here, and requests go through `send`, which marks the test failed on a refusal, apart from the
// presses that are expected to be refused. `openMenu` has to run before any menu button is
// pressed, and `openMission` builds on it from a new install. The usual path is to press a button,
// step a frame so the advert comes up, end it with `finish`, then read the result.
class AdvertisingDriver : public ::testing::Test {
  protected:
    void SetUp() override { freshInstall(); }
    // A new run on a new, empty data folder.
    void freshInstall() {
        // The old runtime is destroyed first; the assignment alone would build the new one while
        // the old one was still alive.
        rt.reset();
        rt = std::make_unique<testing_support::TestRuntime>(
            engine::RuntimeOptions{.assetsDir = GSA_SOURCE_ROOT, .seed = 7});
    }
    // Reachability is static state of the device, not of the runtime, so the value the share test
    // sets would otherwise carry over into the next test.
    void TearDown() override {
        rt.reset();
        engine::Device::setReachability(std::nullopt);
    }

    // A missing "ok" counts as a refusal. The check is an EXPECT, so the test runs on after a
    // refusal and the caller still gets the answer, with the request and reply in the failure
    // text.
    json send(const json& request) {
        json answer = engine::Driver(*rt).handle(request);
        EXPECT_TRUE(answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
        return answer;
    }
    void step(int frames = 1) { send({{"cmd", "step"}, {"frames", frames}}); }
    void press(const std::string& path) { send({{"cmd", "press"}, {"path", path}}); }
    // Bypasses `send`, where the refusal would fail the test. The default is the reverse of the
    // one there: an answer without "ok" counts as an accepted press.
    bool pressRefused(const std::string& path) {
        return !engine::Driver(*rt).handle({{"cmd", "press"}, {"path", path}}).value("ok", true);
    }
    void call(const std::string& path, const std::string& component, const std::string& op) {
        send({{"cmd", "call"}, {"path", path}, {"component", component}, {"op", op}});
    }
    json get(const std::string& path) { return send({{"cmd", "get"}, {"path", path}}); }
    bool shown(const std::string& path) {
        const json o = get(path);
        return o.value("exists", false) && o.value("shown", false);
    }
    // Throws, and so fails the test, when the answer holds no text, since a null cannot be read as
    // a string.
    std::string text(const std::string& path) { return get(path)["text"].get<std::string>(); }
    int intPref(const std::string& key) {
        return send({{"cmd", "prefs.get"}, {"key", key}, {"type", "int"}})["value"].get<int>();
    }
    void setInt(const std::string& key, int value) {
        send({{"cmd", "prefs.set"}, {"key", key}, {"type", "int"}, {"value", value}});
    }
    json adState() { return send({{"cmd", "ads.state"}}); }
    // The format of the full-screen advert on screen, or "" when none.
    std::string shownAdvert() {
        // The driver reports null here when no full-screen advert is up, so null has to be ruled
        // out before the format is read.
        const json s = adState()["shown"];
        return s.is_null() ? "" : s["format"].get<std::string>();
    }
    // Ends the advert on screen and lets its callback run.
    void finish(const std::string& outcome) {
        send({{"cmd", "ads.finish"}, {"outcome", outcome}});
        // The checks that follow a `finish` read prefs, labels and panels, so the payment and the
        // screen changes it brings need frames to take effect.
        step(2);
    }
    // Works on a copy so that the command name can be added. Only the members given are sent, for
    // example just `fill`.
    void configure(const json& members) {
        json r = members;
        r["cmd"] = "ads.configure";
        send(r);
    }
    // A step of zero frames reports the scene without moving the game on.
    std::string scene() { return send({{"cmd", "step"}, {"frames", 0}})["scene"].get<std::string>(); }
    // Steps until the scene is `name`; background loads finish in real time too.
    void waitForScene(const std::string& name) {
        // At most 3000 rounds, each with one frame and a sleep of at least 1 ms, so a load gets
        // three seconds or more of real time before the wait gives up.
        for (int i = 0; i < 3000 && scene() != name; ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failed ASSERT leaves only this helper, not the test that called it, so later failures
        // in the same test may just follow from this one.
        ASSERT_EQ(scene(), name);
    }
    // From a fresh install through the splash and its consent prompt to the menu, adverts manual.
    void openMenu() {
        send({{"cmd", "load"}, {"scene", "Splash"}});
        // Set before the menu is reached, so that an advert stays on screen until `finish` ends it
        // with the outcome a test wants.
        configure({{"outcome", "manual"}});
        // The consent prompt needs this game time to come up; its button is pressed next.
        send({{"cmd", "step"}, {"seconds", 3}});
        press("Canvas/GDPR/Random");
        waitForScene("Menu");
        step(2);
    }
    // From a fresh install through the menu into mission 01, past its interstitial and objective.
    void openMission() {
        // Drops whatever a test has saved so far, so each round of a loop starts from the same
        // state. Prefs set before this call are lost.
        freshInstall();
        openMenu();
        press("Canvas/MainMenu/Play");
        press("Canvas/MissionScreen/Play");
        press("Canvas/LevelScreen/Start");
        step(1);
        // Asked first, so `finish` is sent only when there is an interstitial to close.
        if (shownAdvert() == "interstitial") finish("close");
        waitForScene("GamePlay");
        step(2);
        press("MissionPanels/ObjectivePanel/Card/ContinueButton");
        step(1);
    }
    // Wins the mission and waits for the complete panel.
    void completeMission() {
        // Ends the mission by calling the game manager directly, so no fighting has to be played
        // out.
        call("GameManager", "GameManager", "LevelComplete");
        send({{"cmd", "step"}, {"seconds", 2.5}});
        ASSERT_TRUE(shown("MissionPanels/CompletePanel"));
    }

    // Replaced by `freshInstall`, so a reference or pointer into the runtime must not be kept
    // across that call or `openMission`.
    std::unique_ptr<testing_support::TestRuntime> rt;
};

constexpr const char* kCashLabel = "Canvas/MainMenu/TopBar/Cash/CashText";
// The weapon store shows the cash a second time. It is checked while the store is closed, so both
// labels have to follow each payment.
constexpr const char* kStoreCashLabel = "Canvas/WeaponScreen/CashBar/Cash/CashText";
constexpr const char* kAk47Button = "Canvas/MainMenu/AK47Video";
constexpr const char* kAk47Counter = "Canvas/MainMenu/AK47Video/Counter/RewardedVideoText";

TEST_F(AdvertisingDriver, TheMenuShowsTheBannerAndPaysFreeCashOnlyForAWatchedVideo) {
    openMenu();
    const json banner = adState()["banner"];
    EXPECT_TRUE(banner["shown"].get<bool>());
    // Only the sum of y and height is fixed, at 720, so the banner's own height is left open.
    EXPECT_EQ(banner["rect"]["y"].get<double>() + banner["rect"]["h"].get<double>(), 720);
    EXPECT_EQ(banner["rect"]["w"].get<double>(), 1280);
    ASSERT_EQ(intPref("GameCash"), 500);

    // The rounds share one install, so `cashAfter` is a running total: 500 stays 500 after the
    // skipped and the closed video, then 500 + 100 = 600 and 600 + 100 = 700.
    struct Case {
        const char* outcome;
        int cashAfter;
        bool screenShown;
    } cases[] = {
        {"skip", 500, false}, {"close", 500, false}, {"complete", 600, true}, {"complete", 700, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        press("Canvas/MainMenu/TopBar/Cash/MoreCash");
        ASSERT_TRUE(shown("Canvas/MoreCashScreen"));
        press("Canvas/MoreCashScreen/Watch");
        EXPECT_FALSE(shown("Canvas/MoreCashScreen")) << "the offer closes before the video";
        step(1);
        ASSERT_EQ(shownAdvert(), "rewarded");
        finish(c.outcome);
        EXPECT_EQ(intPref("GameCash"), c.cashAfter);
        EXPECT_EQ(text(kCashLabel), std::to_string(c.cashAfter));
        EXPECT_EQ(text(kStoreCashLabel), std::to_string(c.cashAfter));
        EXPECT_EQ(shown("Canvas/RewardFreeCashScreen"), c.screenShown);
        // The reward screen is closed so that the next round again starts from the plain menu.
        if (c.screenShown) press("Canvas/RewardFreeCashScreen/Close");
    }
}

TEST_F(AdvertisingDriver, ThreeAK47VideosGrantTheWeaponAndTheOfferGoes) {
    openMenu();
    // The label is read before each video: 3, then 2, then 1. The reward screen must still be
    // hidden at 1, as only the third finished video grants the weapon.
    for (int counter : {3, 2, 1}) {
        SCOPED_TRACE(counter);
        EXPECT_EQ(text(kAk47Counter), std::to_string(counter));
        ASSERT_TRUE(shown(kAk47Button));
        EXPECT_FALSE(shown("Canvas/RewardScreen"));
        press(kAk47Button);
        step(1);
        finish("complete");
    }
    // The count stops at 1: the third video grants the weapon instead of lowering it to 0.
    EXPECT_EQ(intPref("Rewarded_Video_AK47"), 1);
    EXPECT_EQ(intPref("HaseWeapon5"), 1);
    EXPECT_EQ(intPref("AK47RewardedButton"), 1);
    EXPECT_TRUE(shown("Canvas/RewardScreen"));
    EXPECT_FALSE(shown(kAk47Button)) << "hidden within a frame of the payment";
    press("Canvas/RewardScreen/Close");

    // A fourth video (the button is gone, so by name) grants again without harm.
    send({{"cmd", "call"},
          {"path", "AdvertisementManager"},
          {"component", "AdvertisementManager"},
          {"op", "ShowRewardedVideo"},
          {"arg", 2}});
    step(1);
    finish("complete");
    // Neither value moves on a repeat, so the count does not run on to 0 and the weapon stays
    // owned.
    EXPECT_EQ(intPref("Rewarded_Video_AK47"), 1);
    EXPECT_EQ(intPref("HaseWeapon5"), 1);
}

TEST_F(AdvertisingDriver, UnlockVideoRaisesProgressUpToTwenty) {
    // Progress 19 is the last that a video can raise. At 20 the video still plays to its end, but
    // the value stays 20 and no reward screen opens.
    struct Case {
        int progress, after;
        bool screen;
    } cases[] = {{0, 1, true}, {19, 20, true}, {20, 20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        freshInstall();
        // Has to come after `freshInstall`, which empties the saved state, and before `openMenu`,
        // so that the menu starts with this progress.
        setInt("LevelCompleteByUser", c.progress);
        openMenu();
        press("Canvas/MainMenu/UnlockMissionVideo");
        step(1);
        finish("complete");
        EXPECT_EQ(intPref("LevelCompleteByUser"), c.after);
        EXPECT_EQ(shown("Canvas/RewardLevelScreen"), c.screen);
    }
}

TEST_F(AdvertisingDriver, WithoutFillNothingIsPaidAndTheMenuGoesOn) {
    openMenu();
    configure({{"fill", false}});
    press("Canvas/MainMenu/TopBar/Cash/MoreCash");
    press("Canvas/MoreCashScreen/Watch");
    // More frames than the single one an advert needs elsewhere, so one that came up late would be
    // noticed too.
    step(3);
    EXPECT_EQ(shownAdvert(), "");
    // With no callback waiting, no reward can arrive after the checks below.
    EXPECT_EQ(adState()["pendingCallbacks"].get<int>(), 0);
    EXPECT_EQ(intPref("GameCash"), 500);
    EXPECT_FALSE(shown("Canvas/MoreCashScreen"));
    EXPECT_FALSE(shown("Canvas/RewardFreeCashScreen"));

    // Starting a mission still loads it, with no interstitial in the way.
    press("Canvas/MainMenu/Play");
    press("Canvas/MissionScreen/Play");
    press("Canvas/LevelScreen/Start");
    EXPECT_EQ(shownAdvert(), "");
    waitForScene("GamePlay");
}

TEST_F(AdvertisingDriver, TheQuitPromptShowsAnAdvertThatPaysNothing) {
    openMenu();
    press("Canvas/MainMenu/TopBar/Quit");
    EXPECT_TRUE(shown("Canvas/ExitScreen"));
    step(1);
    EXPECT_EQ(shownAdvert(), "rewarded");
    finish("complete");
    // Cash, the AK47 count and mission progress are what the menu's other videos change; all three
    // must still have their values from a new install.
    EXPECT_EQ(intPref("GameCash"), 500);
    EXPECT_EQ(intPref("Rewarded_Video_AK47"), 3);
    EXPECT_EQ(intPref("LevelCompleteByUser"), 0);
}

TEST_F(AdvertisingDriver, StartingAMissionShowsAnInterstitialAndTheMissionHasNoBanner) {
    openMenu();
    press("Canvas/MainMenu/Play");
    press("Canvas/MissionScreen/Play");
    press("Canvas/LevelScreen/Start");
    step(1);
    EXPECT_EQ(shownAdvert(), "interstitial");
    // The interstitial is not ended here, so this also shows that the mission loads while the
    // advert is up.
    waitForScene("GamePlay");
    step(2);
    // `wanted` is checked besides `shown`, because a banner that is merely not visible could still
    // be requested.
    EXPECT_FALSE(adState()["banner"]["wanted"].get<bool>());
    EXPECT_FALSE(adState()["banner"]["shown"].get<bool>());
}

TEST_F(AdvertisingDriver, LeavingAPausedMissionShowsNoInterstitialAndAnEndPanelDoes) {
    // From the pause panel: the pause advert, then nothing more on the way out.
    const char* pauseExits[] = {"MissionPanels/PausePanel/Card/MenuButton",
                                "MissionPanels/PausePanel/Card/RestartButton"};
    for (const char* exit : pauseExits) {
        SCOPED_TRACE(exit);
        openMission();
        press("GamePlayUI/PauseButton");
        step(1);
        ASSERT_EQ(shownAdvert(), "rewarded");
        // Ends the pause advert first, so that an advert found after the exit could only come from
        // leaving.
        finish("close");
        press(exit);
        step(1);
        EXPECT_EQ(shownAdvert(), "");
    }
    // From the complete panel: each way out shows an interstitial.
    const char* endExits[] = {"MissionPanels/CompletePanel/Card/MenuButton",
                              "MissionPanels/CompletePanel/Card/RestartButton",
                              "MissionPanels/CompletePanel/Card/NextButton"};
    for (const char* exit : endExits) {
        SCOPED_TRACE(exit);
        // Each exit leaves the mission, so each round has to play its way back to the panel.
        openMission();
        completeMission();
        press(exit);
        step(1);
        EXPECT_EQ(shownAdvert(), "interstitial");
        finish("close");
    }
}

TEST_F(AdvertisingDriver, DoubleRewardPaysTheMissionsTotalOnce) {
    openMission();
    const int before = intPref("GameCash");
    completeMission();
    // The total is read from the panel rather than fixed here. With 500 before and a total of 300,
    // cash is 800 on completion, still 800 after the skipped video and 1100 after the watched one,
    // and the label then reads 600.
    const int total = std::stoi(text("MissionPanels/CompletePanel/Card/Total/Value"));
    ASSERT_GT(total, 0);
    EXPECT_EQ(intPref("GameCash"), before + total);

    const char* button = "MissionPanels/CompletePanel/Card/DoubleRewardButton";
    press(button);
    step(1);
    finish("skip");
    EXPECT_EQ(intPref("GameCash"), before + total) << "a skipped video pays nothing";
    // Pressing again works because a skipped video does not use up the button.
    press(button);
    step(1);
    finish("complete");
    EXPECT_EQ(intPref("GameCash"), before + 2 * total);
    EXPECT_EQ(text("MissionPanels/CompletePanel/Card/Total/Value"), std::to_string(2 * total));
    EXPECT_TRUE(pressRefused(button)) << "the button is greyed once used";

    // A further video in the same mission adds nothing and leaves the label.
    call("GameManager", "GameManager", "DoubleYourReward");
    step(1);
    finish("complete");
    EXPECT_EQ(intPref("GameCash"), before + 2 * total);
    EXPECT_EQ(text("MissionPanels/CompletePanel/Card/Total/Value"), std::to_string(2 * total));
}

TEST_F(AdvertisingDriver, ReadinessDecidesTheHealthPackButtonAndItsVideoHeals) {
    openMission();
    const char* button = "GamePlayUI/HealthPackButton";
    // Writes the hit points directly, then gives the game two frames to decide on the button.
    auto hurt = [&] {
        send({{"cmd", "set"},
              {"path", "Player/FPS Player"},
              {"component", "FpsPlayer"},
              {"field", "hitPoints"},
              {"value", 50}});
        step(2);
    };
    // Only the rewarded format loses its fill. The manual outcome from `openMenu` is still counted
    // on by the `finish` below.
    configure({{"fill", {{"rewarded", false}}}});
    hurt();
    EXPECT_FALSE(shown(button));
    configure({{"fill", {{"rewarded", true}}}});
    // The same 50 hit points as before, so readiness is the one thing that differs between the
    // hidden and the visible button.
    hurt();
    ASSERT_TRUE(shown(button));
    // Checked before the video, so that the true value afterwards can be put down to it. Healing
    // is seen by this flag, not by the hit points.
    EXPECT_FALSE(get("Player/FPS Player")["components"]["FpsPlayer"]["healthRegeneration"].get<bool>());
    press(button);
    step(1);
    finish("complete");
    EXPECT_TRUE(get("Player/FPS Player")["components"]["FpsPlayer"]["healthRegeneration"].get<bool>());
}

TEST_F(AdvertisingDriver, ShareButtonsOpenTheirAddressesOnlyWhileReachable) {
    openMenu();
    // The app id is set here as well because it ends up in the store links compared below.
    send({{"cmd", "device"}, {"reachability", "none"}, {"appId", "com.example.squad"}});
    const json checkInternet = {{"cmd", "call"},
                                {"path", "AdvertisementManager"},
                                {"component", "AdvertisementManager"},
                                {"op", "CheckInternet"}};
    EXPECT_EQ(send(checkInternet)["result"], false);
    // The list keeps growing, so later checks count from this size instead of assuming that it
    // starts empty.
    const size_t before = send({{"cmd", "urls"}})["urls"].size();
    press("Canvas/MainMenu/Twitter");
    press("Canvas/MainMenu/Facebook");
    EXPECT_EQ(send({{"cmd", "urls"}})["urls"].size(), before);

    send({{"cmd", "device"}, {"reachability", "carrier"}});
    EXPECT_EQ(send(checkInternet)["result"], true);
    press("Canvas/MainMenu/Twitter");
    press("Canvas/MainMenu/Facebook");
    const json urls = send({{"cmd", "urls"}})["urls"];
    ASSERT_EQ(urls.size(), before + 2);
    // Addresses are listed in the order of the presses. The text is escaped for a query, with a
    // space as +, "!" as %21 and a line break as %0a, and the app id set above closes the store
    // link.
    EXPECT_EQ(urls[before].get<std::string>(),
              "https://twitter.com/intent/tweet?text="
              "Hey+Guys%21+Check+out+this+new+action+game%21%0a"
              "Granite+Squad+Assault%2c+Is+a+First+Person+Action+War+Of+Soldier+Shooting+Game.%0a"
              "Get+the+Game%3a%0a"
              "https%3a%2f%2fplay.google.com%2fstore%2fapps%2fdetails%3fid%3dcom.example.squad");
    EXPECT_EQ(urls[before + 1].get<std::string>(),
              "https://www.facebook.com/dialog/feed?app_id=1043219857764423"
              "&link=https://play.google.com/store/apps/details?id=com.example.squad"
              "&picture=https://zorvat.com/games/granite-squad-assault/share.png"
              "&caption=Check out this new action game!"
              "&description=Enjoy Fun, free action games! Challenge yourself or share with friends. Fun and "
              "easy to use games.");
}

} // namespace
