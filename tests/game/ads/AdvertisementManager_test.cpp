// The advertising manager in process: banner, interstitial, rewarded videos and what each pays,
// readiness, the creation rule and the share operations.
#include "game/ads/AdvertisementManager.h"
#include "game/ads/GameAnalyticsWithFirebase.h"
#include "game/ads/ShareLinks.h"
#include "game/data/StaticKey.h"

#include "packages/mediation/Mediation.h"
#include "packages/shooter/FpsPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/device/Device.h"
#include "engine/input/Pointer.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "support/RuntimeFixture.h"
#include "support/WriteFaults.h"

#include <gtest/gtest.h>

namespace {

using Reward = AdvertisementManager::RewardType;
using mediation::AdOutcome;

// Both screens start inactive, so a screen found active later was opened by a reward.
constexpr const char* kAdsScene = R"({"objects": [
  {"name": "AdvertisementManager", "components": [{"type": "AdvertisementManager"}]},
  {"name": "GameAnalyticsWithFirebase", "components": [{"type": "GameAnalyticsWithFirebase"}]},
  {"name": "RewardScreen", "active": false},
  {"name": "OtherScreen", "active": false}
]})";

// The sharing test fills a LinkSettings with these same values to work out the addresses it
// expects, so change the two together.
constexpr const char* kLinks =
    R"({"storePageBase": "https://store.test", "tweetIntentBase": "https://tweet.test",
  "feedDialogBase": "https://feed.test", "facebookAppId": "42", "sharePictureUrl": "https://pic.test/p.png"})";

// Most tests call startGame and then watch, and compare the saved values, the reward screen and
// the logged events afterwards. Saved values outlive startRuntime within one test, so a loop that
// starts the runtime again sets what its case depends on.
class AdvertisementManagerTest : public testing_support::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        scene("Ads", kAdsScene);
        assets.write("assets/settings/links.json", kLinks);
        // Notes how many addresses were open when the event came, which lets the sharing test
        // prove the order of opening and logging.
        GameAnalyticsWithFirebase::observer = [this](const std::string& e) {
            events.push_back(e);
            urlsAtEvent.push_back(engine::Device::openedUrls().size());
        };
    }
    void TearDown() override {
        // The observer is static and holds this fixture's address, so it is removed before the
        // vectors it writes to are gone.
        GameAnalyticsWithFirebase::observer = nullptr;
        RuntimeFixture::TearDown();
    }
    // Loads the scene and lets the manager start, as the splash scene does.
    void startGame() {
        // A failed ASSERT in a helper leaves the helper only; the test that called it goes on.
        ASSERT_TRUE(rt->sceneManager().load("Ads"));
        ads().initialize();
        // With Manual an ad stays open until the test calls finish, so the test picks both the
        // ending and its moment.
        ads().settings().outcome = mediation::AutoOutcome::Manual;
        frames(1);
        ASSERT_NE(AdvertisementManager::instance, nullptr);
    }
    mediation::Mediation& ads() { return mediation::Mediation::instance(); }
    // Follows a static pointer, so call it only after startGame has checked that there is a
    // manager.
    AdvertisementManager& manager() { return *AdvertisementManager::instance; }
    engine::Prefs& prefs() { return rt->prefs(); }
    // Finds inactive objects too, which it must, as the screens start inactive. Answers null when
    // no object has the name.
    engine::GameObject* screen(const char* name = "RewardScreen") {
        engine::GameObject* found = nullptr;
        engine::forEachObject([&](engine::GameObject& o) {
            if (o.name() == name) found = &o;
            // Returning false ends the walk, so the first match is the one kept.
            return !found;
        });
        return found;
    }
    // Requests a video, lets it show for a frame, ends it and delivers the callback.
    void watch(Reward rew, AdOutcome outcome, engine::GameObject* obj = nullptr) {
        // The screen is passed as given, and null is allowed: the debug test watches videos that
        // pay nothing and have no screen.
        manager().ShowRewardedVideo(obj, rew);
        frames(1);
        // finish answers false when it ended no ad, so a video that never showed fails here and
        // not in a later check on the reward.
        ASSERT_TRUE(ads().finish(outcome));
        // Ending the video does not pay by itself; the callback that pays comes in the frames
        // after it, so a check made before them would still see the old values.
        frames(2);
    }
    std::vector<std::string> events;
    // Runs in step with events: entry i belongs to event i. A test that reads it clears both
    // together.
    std::vector<size_t> urlsAtEvent;
};

TEST_F(AdvertisementManagerTest, SeedsTheAK47CounterOnlyWhenAbsent) {
    struct Case {
        // nullopt stands for a key that was never written, which is different from a stored 0.
        std::optional<int> stored;
        // The stored 0 is the telling case: it has to stay 0, where a check for "zero or absent"
        // would raise it to 3.
        int expected;
    } cases[] = {{std::nullopt, 3}, {0, 0}, {1, 1}, {2, 2}, {7, 7}};
    // The absent case comes first because saved values outlive startRuntime; after any other case
    // the key would already be there.
    for (const auto& c : cases) {
        startRuntime();
        if (c.stored) prefs().setInt(StaticKey::Rewarded_Video_AK47, *c.stored);
        startGame();
        // The default of -1 tells a counter that was not seeded from one that holds 0.
        EXPECT_EQ(prefs().getInt(StaticKey::Rewarded_Video_AK47, -1), c.expected) << c.stored.value_or(-1);
        // More frames show that the counter is set once at the start and then left alone.
        frames(3);
        EXPECT_EQ(prefs().getInt(StaticKey::Rewarded_Video_AK47, -1), c.expected);
    }
}

// What every saved value and the reward screen read, to show what a video changed.
struct Paid {
    int cash, ak47Left, ak47Button, ak47Owned, progress;
    bool screenShown, regenerating;
    // Compares all the fields, so a reward that changes something besides its own value fails as
    // well.
    bool operator==(const Paid&) const = default;
};

TEST_F(AdvertisementManagerTest, EachRewardIsPaidOnlyWhenTheVideoIsWatchedToTheEnd) {
    // Unlike the Ads scene this one has a player, because the health pack shows in the player's
    // healthRegeneration.
    scene("Game", R"({"objects": [
      {"name": "AdvertisementManager", "components": [{"type": "AdvertisementManager"}]},
      {"name": "GameAnalyticsWithFirebase", "components": [{"type": "GameAnalyticsWithFirebase"}]},
      {"name": "RewardScreen", "active": false},
      {"name": "FPS Player", "components": [{"type": "FpsPlayer"}]}]})");
    // Reads through prefs() and looks up the player and the screen on each call, since each pass
    // starts a new runtime and loads the scene again.
    auto snapshot = [&] {
        auto* player = engine::findObjectOfType<shooter::FpsPlayer>();
        return Paid{prefs().getInt(StaticKey::GameCash),
                    prefs().getInt(StaticKey::Rewarded_Video_AK47),
                    prefs().getInt(StaticKey::AK47RewardedButton),
                    prefs().getInt(StaticKey::ForSlot(StaticKey::HaseWeapon, 5)),
                    prefs().getInt(StaticKey::LevelCompleteByUser),
                    screen()->activeSelf(),
                    player && player->healthRegeneration};
    };
    struct Case {
        Reward reward;
        // Applied to the snapshot taken before the video, so the expected state is the old one
        // plus this change: free cash turns 500 into 600 and opens the screen, while a first AK47
        // video turns 3 into 2 and opens nothing.
        std::function<void(Paid&)> pay; // what a completed video changes
        std::vector<std::string> events;
    } cases[] = {
        {Reward::NoReward, [](Paid&) {}, {}},
        {Reward::FreeCash, [](Paid& p) { p.cash += 100, p.screenShown = true; }, {"Rewarded_Free_Cash"}},
        {Reward::AK47, [](Paid& p) { p.ak47Left = 2; }, {}},
        {Reward::Level,
         [](Paid& p) { p.progress = 1, p.screenShown = true; },
         {"Rewarded_Video_LevelUnlock"}},
        {Reward::HealthPack, [](Paid& p) { p.regenerating = true; }, {"Rewarded_Video_HealthPack"}},
    };
    // Skipped during the countdown, closed before its end, and watched to the end.
    const std::pair<AdOutcome, int> endings[] = {
        {AdOutcome::Skip, 0}, {AdOutcome::Close, 10}, {AdOutcome::Complete, 0}};
    for (const auto& c : cases) {
        // Five rewards with three endings make fifteen passes.
        for (auto [outcome, framesWatched] : endings) {
            startRuntime();
            // Set on each pass, because cash paid in an earlier pass is still saved.
            prefs().setInt(StaticKey::GameCash, 500);
            ASSERT_TRUE(rt->sceneManager().load("Game"));
            ads().initialize();
            ads().settings().outcome = mediation::AutoOutcome::Manual;
            frames(1);
            // Drops events from the start of the scene, so that those left come from the video.
            events.clear();
            // Taken after the manager's first frame, so the AK47 counter is already seeded and
            // does not look like a change made by the video.
            Paid expected = snapshot();
            const bool completed = outcome == AdOutcome::Complete;
            // After a skipped or closed video the expected state stays the snapshot itself:
            // nothing may change.
            if (completed) c.pay(expected);
            manager().ShowRewardedVideo(screen(), c.reward);
            // One frame shows the video; the closed one then runs ten more, eleven in all, to show
            // that part of a video pays nothing. This is why watch, with its single frame, is not
            // used.
            frames(1 + framesWatched);
            ASSERT_TRUE(ads().finish(outcome));
            frames(2);
            const std::string label = std::string(mediation::outcomeName(outcome)) + " reward " +
                                      std::to_string(static_cast<int>(c.reward));
            EXPECT_EQ(snapshot(), expected) << label;
            EXPECT_EQ(events, completed ? c.events : std::vector<std::string>{}) << label;
        }
    }
}

TEST_F(AdvertisementManagerTest, ThirdAK47VideoGrantsTheWeaponAndAFourthGrantsAgain) {
    startGame();
    engine::LogCapture log;
    // The counter goes 3, 2, 1 over three videos. Before each one the button flag is still 0 and
    // the screen closed, so the first two videos are seen to grant nothing.
    for (int expectedBefore : {3, 2, 1}) {
        EXPECT_EQ(prefs().getInt(StaticKey::Rewarded_Video_AK47), expectedBefore);
        EXPECT_EQ(prefs().getInt(StaticKey::AK47RewardedButton), 0);
        EXPECT_FALSE(screen()->activeSelf());
        watch(Reward::AK47, AdOutcome::Complete, screen());
        // The line carries the counter as it was before the video, so the three lines end in 3, 2
        // and 1.
        EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Rewarded Ak_47 " + std::to_string(expectedBefore)));
    }
    // The third video does not lower the counter to 0. It stays at 1, so the fourth video below
    // takes the granting path again.
    EXPECT_EQ(prefs().getInt(StaticKey::Rewarded_Video_AK47), 1);
    EXPECT_EQ(prefs().getInt(StaticKey::AK47RewardedButton), 1);
    EXPECT_EQ(prefs().getInt("HaseWeapon5"), 1);
    EXPECT_TRUE(screen()->activeSelf());
    // One event for three videos: it belongs to the grant, while the handler line below is logged
    // for each video.
    EXPECT_EQ(events, std::vector<std::string>{"Rewarded_Video_AK47"});
    EXPECT_EQ(log.count(engine::LogLevel::Info, "Rewarded Ad Completed Handler For Ak_47"), 3u);

    // Closed by hand, otherwise the screen left open by the third video would satisfy the check
    // after the fourth.
    screen()->setActive(false);
    watch(Reward::AK47, AdOutcome::Complete, screen());
    EXPECT_EQ(prefs().getInt(StaticKey::Rewarded_Video_AK47), 1);
    EXPECT_EQ(prefs().getInt("HaseWeapon5"), 1);
    EXPECT_TRUE(screen()->activeSelf());
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(AdvertisementManagerTest, FreeCashTwiceAddsTwoHundred) {
    // Saved before the manager starts; two videos at 100 each then make 700.
    prefs().setInt(StaticKey::GameCash, 500);
    startGame();
    watch(Reward::FreeCash, AdOutcome::Complete, screen());
    watch(Reward::FreeCash, AdOutcome::Complete, screen());
    EXPECT_EQ(prefs().getInt(StaticKey::GameCash), 700);
    EXPECT_EQ(events, (std::vector<std::string>{"Rewarded_Free_Cash", "Rewarded_Free_Cash"}));
}

// A scene opened on its own may have no analytics logger: the reward is still paid, and the event
// it would have logged is named in a warning instead.
TEST_F(AdvertisementManagerTest, WithoutAnAnalyticsLoggerARewardIsPaidAndItsEventWarned) {
    // Written over the scene from SetUp under the same name, so startGame loads this one without a
    // logger.
    scene("Ads", R"({"objects": [
      {"name": "AdvertisementManager", "components": [{"type": "AdvertisementManager"}]},
      {"name": "RewardScreen", "active": false}]})");
    prefs().setInt(StaticKey::GameCash, 500);
    engine::LogCapture log;
    startGame();
    // Makes sure that no logger is left from elsewhere, as the rest of the test would then prove
    // nothing.
    ASSERT_EQ(GameAnalyticsWithFirebase::instance, nullptr);
    watch(Reward::FreeCash, AdOutcome::Complete, screen());
    EXPECT_EQ(prefs().getInt(StaticKey::GameCash), 600);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "GameAnalyticsWithFirebase missing: event Rewarded_Free_Cash skipped"),
              1u);
}

TEST_F(AdvertisementManagerTest, LevelRewardRaisesProgressWhileItIsAtMostNineteen) {
    struct Case {
        // As with the counter above, the absent case has to come first.
        std::optional<int> progress;
        int after;
        // Whether the screen opens and an event is logged. 19 is the last progress that is paid,
        // giving 20; at 20 or 25 the video changes nothing.
        bool paid;
    } cases[] = {{std::nullopt, 1, true}, {0, 1, true}, {19, 20, true}, {20, 20, false}, {25, 25, false}};
    for (const auto& c : cases) {
        startRuntime();
        if (c.progress) prefs().setInt(StaticKey::LevelCompleteByUser, *c.progress);
        startGame();
        events.clear();
        engine::LogCapture log;
        watch(Reward::Level, AdOutcome::Complete, screen());
        EXPECT_EQ(prefs().getInt(StaticKey::LevelCompleteByUser), c.after) << c.progress.value_or(-1);
        EXPECT_EQ(screen()->activeSelf(), c.paid);
        EXPECT_EQ(events.size(), c.paid ? 1u : 0u);
        // Expected for unpaid cases too: the line tells that the video was completed, not that
        // progress was raised.
        EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Rewarded Ad Completed Handler For Level Complete"));
    }
}

TEST_F(AdvertisementManagerTest, TheMostRecentRequestIsTheOnePaid) {
    startGame();
    // The second request comes while the first video is up and replaces both the screen and the
    // reward.
    manager().ShowRewardedVideo(screen("OtherScreen"), Reward::AK47);
    frames(1);
    manager().ShowRewardedVideo(screen(), Reward::FreeCash);
    // The type changes with the request itself, before any video has ended.
    EXPECT_EQ(manager().currentRewardType, Reward::FreeCash);
    frames(1);
    ASSERT_TRUE(ads().finish(AdOutcome::Complete));
    frames(2);
    // Cash starts at 0 here, so 100 is one payment, and a counter still at 3 shows that the AK47
    // request was dropped and not paid as well.
    EXPECT_EQ(prefs().getInt(StaticKey::GameCash), 100);
    EXPECT_EQ(prefs().getInt(StaticKey::Rewarded_Video_AK47), 3);
    EXPECT_TRUE(screen()->activeSelf());
    EXPECT_FALSE(screen("OtherScreen")->activeSelf());
}

TEST_F(AdvertisementManagerTest, WithoutFillNothingShowsAndNothingIsPaid) {
    startGame();
    ads().settings().setFillAll(false);
    // Debug is on so that a callback would leave a line; without it the two checks at the end
    // would pass even if a callback came.
    ads().settings().debug = true;
    engine::LogCapture log;
    manager().ShowRewardedVideo(screen(), Reward::FreeCash);
    manager().ShowInterstitial();
    frames(5);
    EXPECT_FALSE(ads().shownAd());
    // Nothing is waiting either, so the reward is not merely late.
    EXPECT_EQ(ads().pendingCallbacks(), 0);
    EXPECT_EQ(prefs().getInt(StaticKey::GameCash), 0);
    EXPECT_FALSE(screen()->activeSelf());
    EXPECT_FALSE(log.contains(engine::LogLevel::Info, "Completed False"));
    EXPECT_FALSE(log.contains(engine::LogLevel::Info, "Interstitial closed -> Resume Game "));
}

TEST_F(AdvertisementManagerTest, DebugSwitchDecidesTheCallbackLines) {
    startGame();
    for (bool debug : {false, true}) {
        ads().settings().debug = debug;
        // A new capture for each pass, so the counts start from zero again.
        engine::LogCapture log;
        // One completed video, one skipped and one closed interstitial: with debug on each of the
        // three lines is counted once, with debug off not at all.
        watch(Reward::NoReward, AdOutcome::Complete);
        watch(Reward::NoReward, AdOutcome::Skip);
        manager().ShowInterstitial();
        frames(1);
        ASSERT_TRUE(ads().finish(AdOutcome::Close));
        frames(2);
        EXPECT_EQ(log.count(engine::LogLevel::Info, "Completed True"), debug ? 1u : 0u);
        EXPECT_EQ(log.count(engine::LogLevel::Info, "Completed False"), debug ? 1u : 0u);
        EXPECT_EQ(log.count(engine::LogLevel::Info, "Interstitial closed -> Resume Game "), debug ? 1u : 0u);
    }
}

TEST_F(AdvertisementManagerTest, ReadinessFollowsTheNetworksEveryFrame) {
    startGame();
    EXPECT_TRUE(manager().RewardedVideoReady);
    ads().settings().setFill(mediation::AdFormat::RewardedVideo, false);
    // The manager's flag is a stored value renewed in a frame, so a change of fill is visible only
    // after one has run.
    frames(1);
    EXPECT_FALSE(manager().RewardedVideoReady);
    // Fill comes back for one named network only, which is enough to be ready.
    ads().settings().setFill(mediation::AdFormat::RewardedVideo, true, "StandInB");
    frames(1);
    EXPECT_TRUE(manager().RewardedVideoReady);
}

TEST_F(AdvertisementManagerTest, BannerShowsAtTheBottomAcrossTheScreenUntilHidden) {
    startGame();
    manager().ShowBanner();
    frames(1);
    ASSERT_TRUE(ads().isBannerShown());
    const auto rect = ads().bannerRect();
    EXPECT_EQ(rect.w, static_cast<float>(engine::Screen::width()));
    // The lower edge, y plus height, meets the screen height, so y is counted downwards from the
    // top.
    EXPECT_EQ(rect.y + rect.h, static_cast<float>(engine::Screen::height()));
    manager().HideBanner();
    frames(1);
    EXPECT_FALSE(ads().isBannerShown());
}

TEST_F(AdvertisementManagerTest, ALaterManagerOrLoggerDiscardsItself) {
    startGame();
    // Kept to compare afterwards: the first pair has to survive the scene change, and the pair in
    // the newly loaded scene has to give way.
    AdvertisementManager* first = AdvertisementManager::instance;
    GameAnalyticsWithFirebase* logger = GameAnalyticsWithFirebase::instance;
    ASSERT_TRUE(rt->sceneManager().load("Ads")); // brings a second pair
    frames(2);
    EXPECT_EQ(AdvertisementManager::instance, first);
    EXPECT_EQ(GameAnalyticsWithFirebase::instance, logger);
    // The pointers alone would not show a second component that lives on without being the
    // instance, so all the objects are counted.
    int managers = 0, loggers = 0;
    engine::forEachObject([&](engine::GameObject& o) {
        managers += static_cast<int>(o.getComponents<AdvertisementManager>().size());
        loggers += static_cast<int>(o.getComponents<GameAnalyticsWithFirebase>().size());
        return true;
    });
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(loggers, 1);
}

TEST_F(AdvertisementManagerTest, AScreenGoneBeforeTheCallbackIsSkipped) {
    scene("Empty", R"({"objects": []})");
    startGame();
    manager().ShowRewardedVideo(screen(), Reward::FreeCash);
    frames(1);
    ASSERT_TRUE(rt->sceneManager().load("Empty")); // the reward screen goes with its scene
    // The video is still open after the scene change, and the manager lives on to take its
    // callback.
    ASSERT_TRUE(ads().finish(AdOutcome::Complete));
    frames(2);
    EXPECT_EQ(prefs().getInt(StaticKey::GameCash), 100);
    // The handle reads as null once its object is gone, so the cash is paid and there is no screen
    // to open.
    EXPECT_EQ(manager().rewardScreen.get(), nullptr);
}

TEST_F(AdvertisementManagerTest, SharingOpensItsAddressThenLogsAndDoesNothingOffline) {
    startGame();
    // The identifier is part of both expected addresses, so it has to be the same string as below.
    engine::Device::setApplicationIdentifier("com.example.shooter");
    LinkSettings links;
    links.storePageBase = "https://store.test";
    links.tweetIntentBase = "https://tweet.test";
    links.feedDialogBase = "https://feed.test";
    links.facebookAppId = "42";
    links.sharePictureUrl = "https://pic.test/p.png";

    // Offline comes first, with the list emptied, so that an address opened by mistake would be
    // seen.
    engine::Device::setReachability(engine::NetworkReachability::NotReachable);
    engine::Device::clearOpenedUrls();
    EXPECT_FALSE(manager().CheckInternet());
    manager().shareOnTwitter();
    manager().shareOnFacebook();
    EXPECT_TRUE(engine::Device::openedUrls().empty());
    EXPECT_TRUE(events.empty());

    for (auto reach : {engine::NetworkReachability::ReachableViaCarrierDataNetwork,
                       engine::NetworkReachability::ReachableViaLocalAreaNetwork}) {
        // Mobile data and a local network have to count as online alike.
        engine::Device::setReachability(reach);
        engine::Device::clearOpenedUrls();
        events.clear();
        // The counts are compared with 1 and 2, so they have to start from an emptied list on each
        // pass.
        urlsAtEvent.clear();
        EXPECT_TRUE(manager().CheckInternet());
        manager().shareOnTwitter();
        manager().shareOnFacebook();
        EXPECT_EQ(engine::Device::openedUrls(),
                  (std::vector<std::string>{ShareLinks::TweetAddress(links, "com.example.shooter"),
                                            ShareLinks::FeedDialogAddress(links, "com.example.shooter")}));
        EXPECT_EQ(events, (std::vector<std::string>{"B_Twitter_Share", "B_Facebook_Share"}));
        EXPECT_EQ(urlsAtEvent, (std::vector<size_t>{1, 2})); // each event after its address was opened
    }
    // Takes back the setting made above, so that this test leaves no forced network state behind.
    engine::Device::setReachability(std::nullopt);
}

} // namespace

// The third video's offer flag and weapon are one step: a refused write at any point of it leaves
// neither, so the offer stays and the next video grants the weapon.
TEST_F(AdvertisementManagerTest, ARefusedWriteOfTheAK47GrantLeavesTheOfferAndNoHalfGrant) {
    // n is the write that gets refused, counted over the writes to the two named keys, so the
    // three passes break the grant at each of its points in turn.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("write point " + std::to_string(n));
        startRuntime();
        startGame();
        // A counter at 1 makes the next video the one that grants. All three values are set on
        // each pass, because the pass before ended with a full grant, and they are set before the
        // fault is installed so that they are not counted as its writes.
        prefs().setInt(StaticKey::Rewarded_Video_AK47, 1);
        prefs().setInt(StaticKey::AK47RewardedButton, 0);
        prefs().setInt("HaseWeapon5", 0);
        // Shared, because the fault writes to the list while the test reads it.
        auto seen = std::make_shared<std::vector<std::string>>();
        prefs().setWriteFault(testing_support::faultAtWrite(n, testing_support::AtWrite::Refuse, seen,
                                                            {"AK47RewardedButton", "HaseWeapon5"}));
        events.clear();
        screen()->setActive(false);
        watch(Reward::AK47, AdOutcome::Complete, screen());
        // Exactly n writes were seen: the refused point was reached and no write to these keys
        // followed it.
        EXPECT_EQ(seen->size(), static_cast<size_t>(n));
        EXPECT_EQ(prefs().getInt(StaticKey::AK47RewardedButton), 0);
        EXPECT_EQ(prefs().getInt("HaseWeapon5"), 0);
        EXPECT_FALSE(screen()->activeSelf()) << "no reward screen for a grant that was not saved";
        EXPECT_TRUE(events.empty());
        // The fault is lifted before the restart, so the next video can save its grant.
        prefs().setWriteFault({});
        // The checks above read the running store; a new runtime shows that no half of the grant
        // was saved either.
        startRuntime();
        EXPECT_EQ(prefs().getInt(StaticKey::AK47RewardedButton), 0);
        EXPECT_EQ(prefs().getInt("HaseWeapon5"), 0);
        // The counter is still 1, so one more video is enough to get the weapon.
        EXPECT_EQ(prefs().getInt(StaticKey::Rewarded_Video_AK47), 1);
        startGame();
        watch(Reward::AK47, AdOutcome::Complete, screen());
        EXPECT_EQ(prefs().getInt(StaticKey::AK47RewardedButton), 1);
        EXPECT_EQ(prefs().getInt("HaseWeapon5"), 1);
    }
}
