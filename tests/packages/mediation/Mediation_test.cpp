/*
 * Checks an advert mediation package from request to callback, with time moved on by running
 * frames. A request puts an advert up, finish, a tap or an automatic outcome ends it, and the
 * callback is queued to run on a later frame, not inside the call that caused it. The fixture sets
 * the outcome to Manual, so an advert stays up until the test ends it, and Calls records what came
 * back and when. Settings, fill, consent, overlay drawing, tap blocking and the JSON driver
 * commands are checked against that same flow. Most tests must call initialize() first, because
 * requests made before it are dropped.
 */
#include "packages/mediation/AdOverlay.h"
#include "packages/mediation/Mediation.h"

#include "engine/automation/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/input/Pointer.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

using namespace mediation;

// Records what the callbacks saw and whether one ran inside the call that asked for it.
struct Calls {
    // One entry per rewarded callback, in the order they ran; tags grows in step with it, so the
    // same index in both describes one callback.
    std::vector<bool> rewarded;
    int closed = 0;
    bool inside = false; // set around calls into the package
    bool ranInside = false;
    // The returned callback holds a pointer to this object, so a Calls must outlive any frame on
    // which its callback could still run. The tag tells apart callbacks of several requests
    // recorded in the same Calls.
    std::function<void(bool)> reward(int tag = 0) {
        return [this, tag](bool watched) {
            ranInside = ranInside || inside;
            rewarded.push_back(watched);
            tags.push_back(tag);
        };
    }
    std::function<void()> close() {
        return [this] {
            ranInside = ranInside || inside;
            ++closed;
        };
    }
    // Which request each entry of rewarded belongs to, by the number given to reward().
    std::vector<int> tags;
};

// Does nothing itself; it gives a callback an owner that a test can destroy.
class MenuStandIn : public engine::Component {};

// Keeps the calls into the package in small helpers, so that a callback running too early is
// noticed in whichever test uses them.
class MediationTest : public testing_support::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // With any other outcome the advert would end by itself after a few frames, and tests that
        // look at a shown advert or call finish would find nothing. restart() does not set this
        // again.
        ads().settings().outcome = AutoOutcome::Manual;
    }
    // A new runtime on the same saved state: the game started again.
    void restart(std::map<std::string, std::string> flags = {}) { startRuntime({.flags = std::move(flags)}); }
    // Looked up on each use instead of being stored, so a test that restarts does not go on using
    // a reference from the run before.
    Mediation& ads() { return Mediation::instance(); }
    // The flag is up only during the request, so a callback that runs before showRewardedVideo
    // returns sets ranInside.
    void showRewarded(Calls& c, int tag = 0) {
        c.inside = true;
        ads().showRewardedVideo(c.reward(tag));
        c.inside = false;
    }
    // Guards finish in the same way: the result has to be queued, not delivered from within this
    // call.
    void finish(Calls& c, AdOutcome o) {
        c.inside = true;
        ads().finish(o);
        c.inside = false;
    }
};

// Requests made too early are lost rather than queued: five frames pass with no advert and no
// callback, and the caller has to ask again after initialize().
TEST_F(MediationTest, NothingIsShownBeforeInitialisation) {
    Calls c;
    EXPECT_FALSE(ads().isRewardVideoAvailable());
    EXPECT_FALSE(ads().isInterstitialAvailable());
    EXPECT_FALSE(ads().isBannerAvailable());
    ads().showBanner();
    ads().showInterstitial(c.close());
    showRewarded(c);
    frames(5);
    EXPECT_FALSE(ads().isBannerShown());
    EXPECT_FALSE(ads().shownAd());
    EXPECT_EQ(c.closed, 0);
    EXPECT_TRUE(c.rewarded.empty());

    ads().initialize();
    // Readiness changes within initialize() itself; no frame has to run first.
    EXPECT_TRUE(ads().isRewardVideoAvailable());
    EXPECT_FALSE(ads().isBannerShown()); // the early request was not kept
    showRewarded(c);
    EXPECT_TRUE(ads().shownAd());
}

TEST_F(MediationTest, ConsentAnswerIsKeptAcrossARestart) {
    EXPECT_FALSE(ads().userConsentWasSet());
    // Consent has three states: no answer yet, refused and given. An empty optional is the first,
    // and must not be read as a refusal.
    EXPECT_EQ(ads().userConsent(), std::nullopt);
    // A refusal counts as an answer, so userConsentWasSet() turns true here as well.
    ads().setUserConsent(false);
    EXPECT_TRUE(ads().userConsentWasSet());
    restart();
    EXPECT_TRUE(ads().userConsentWasSet());
    EXPECT_EQ(ads().userConsent(), false);
    // The refusal is stored as 0. The default of -1 shows that the key is really there, since a
    // missing key would give -1.
    EXPECT_EQ(rt->prefs().getInt(kConsentKey, -1), 0);
    ads().setUserConsent(true);
    restart();
    EXPECT_EQ(ads().userConsent(), true);
    // The stored consent reaches the networks on start-up, before any initialize() call in this
    // run.
    for (const auto& n : ads().settings().networks)
        EXPECT_TRUE(n.personalised) << n.name;
}

// With no fill a request ends silently: nothing is queued, so code that waits for the callback
// before going on would wait for ever.
TEST_F(MediationTest, NoFillMeansNothingShownAndNoCallback) {
    ads().initialize();
    ads().settings().setFillAll(false);
    Calls c;
    ads().showInterstitial(c.close());
    showRewarded(c);
    ads().showBanner();
    frames(10);
    EXPECT_FALSE(ads().shownAd());
    EXPECT_FALSE(ads().isBannerShown());
    EXPECT_EQ(ads().pendingCallbacks(), 0);
    EXPECT_EQ(c.closed, 0);
    EXPECT_TRUE(c.rewarded.empty());
}

TEST_F(MediationTest, RewardedVideoReportsWhetherItWasWatchedToTheEnd) {
    ads().initialize();
    // One second is 60 frames at 1/60 s, which puts the 0.5 s cases before the end of the video
    // and the 1.1 s and 2 s cases after it.
    ads().settings().videoSeconds = 1;
    // Complete counts as watched even at 0 s and Skip as not watched even at 2 s. Only Close
    // depends on the time: false at 0.5 s, true at 1.1 s.
    struct Case {
        AdOutcome outcome;
        double watchSeconds;
        bool watched;
    } cases[] = {
        {AdOutcome::Complete, 0, true}, {AdOutcome::Skip, 0.5, false}, {AdOutcome::Skip, 2, false},
        {AdOutcome::Close, 0.5, false}, {AdOutcome::Close, 1.1, true},
    };
    for (const auto& k : cases) {
        Calls c;
        showRewarded(c);
        // Adding 0.5 rounds to the nearest frame before the cast cuts off the fraction: 1.1 s
        // gives about 66.5, so 66 frames, and 0 s gives none.
        frames(static_cast<int>(k.watchSeconds * 60 + 0.5));
        finish(c, k.outcome);
        EXPECT_TRUE(c.rewarded.empty()) << "ran inside finish";
        frames(1);
        ASSERT_EQ(c.rewarded.size(), 1u) << outcomeName(k.outcome) << " " << k.watchSeconds;
        EXPECT_EQ(c.rewarded[0], k.watched) << outcomeName(k.outcome) << " " << k.watchSeconds;
        // Further frames show that the callback was taken off the queue when it ran and does not
        // run twice.
        frames(3);
        EXPECT_EQ(c.rewarded.size(), 1u);
        EXPECT_FALSE(c.ranInside);
    }
}

TEST_F(MediationTest, CountdownDecidesBetweenSkipAndClose) {
    ads().initialize();
    // Half a second is 30 frames. After one frame about 0.483 s remain, so only skipping is
    // possible; after 32 frames the countdown is over and only closing is.
    ads().settings().videoSeconds = 0.5f;
    Calls c;
    showRewarded(c);
    frames(1);
    EXPECT_TRUE(ads().canSkip());
    EXPECT_FALSE(ads().canClose());
    EXPECT_GT(ads().shownAd()->remaining(), 0.4);
    frames(31);
    EXPECT_FALSE(ads().canSkip());
    EXPECT_TRUE(ads().canClose());
    // The time left stops at zero: 32 frames are more than the 30 of the video, yet the value does
    // not go negative.
    EXPECT_EQ(ads().shownAd()->remaining(), 0);
}

TEST_F(MediationTest, TheMostRecentRequestsCallbackIsTheOneThatRuns) {
    ads().initialize();
    Calls c;
    showRewarded(c, 1);
    frames(2);
    // Asking again while the video is up replaces the waiting callback, so the single finish below
    // reports to request 2 and request 1 hears nothing.
    showRewarded(c, 2);
    finish(c, AdOutcome::Complete);
    frames(2);
    ASSERT_EQ(c.tags, std::vector<int>{2});
    EXPECT_EQ(c.rewarded, std::vector<bool>{true});

    // An interstitial asked for while the video shows is not shown and never calls back.
    showRewarded(c, 3);
    ads().showInterstitial(c.close());
    EXPECT_EQ(ads().shownAd()->format, AdFormat::RewardedVideo);
    finish(c, AdOutcome::Skip);
    frames(2);
    EXPECT_EQ(c.tags, (std::vector<int>{2, 3}));
    EXPECT_EQ(c.closed, 0);
}

// A menu asks for an advert, then its scene goes: its callback must never run on the dead menu.
TEST_F(MediationTest, CallbacksOfADestroyedComponentAreDropped) {
    ads().initialize();
    // The moment at which the owner is destroyed: not before the callback has run, while the
    // advert is up, or after finish but before the frame that would run the callback.
    enum class Gone { Never, WhileShown, BeforeTheCallbackFrame };
    for (bool rewarded : {true, false}) {
        for (Gone gone : {Gone::Never, Gone::WhileShown, Gone::BeforeTheCallbackFrame}) {
            SCOPED_TRACE(std::string(rewarded ? "rewarded " : "interstitial ") +
                         std::to_string(static_cast<int>(gone)));
            engine::GameObject* menu = engine::GameObject::create("Menu");
            engine::Component* owner = menu->addComponent<MenuStandIn>();
            // The callbacks go through owner to count, so one that ran after the menu was
            // destroyed would use a dead object, not merely give a wrong count.
            int calls = 0;
            if (rewarded)
                ads().showRewardedVideo(
                    {owner, [&calls, owner](bool) { calls += owner->enabled() ? 1 : 0; }});
            else
                ads().showInterstitial({owner, [&calls, owner] { calls += owner->enabled() ? 1 : 0; }});
            ASSERT_TRUE(ads().shownAd());
            // The advert outlives its owner and can still be finished, but then no callback is
            // left to run.
            if (gone == Gone::WhileShown) engine::destroy(menu);
            ads().finish(AdOutcome::Complete);
            if (gone == Gone::BeforeTheCallbackFrame) {
                EXPECT_EQ(ads().pendingCallbacks(), 1);
                engine::destroy(menu);
            }
            // No frame has run since the destroy, so a callback whose owner is gone must already
            // be missing from the count.
            EXPECT_EQ(ads().pendingCallbacks(), gone == Gone::Never ? 1 : 0);
            frames(2);
            EXPECT_EQ(calls, gone == Gone::Never ? 1 : 0);
            EXPECT_EQ(ads().pendingCallbacks(), 0);
            // In the other two cases the menu is gone by now; this leaves no menu behind for the
            // next round.
            if (gone == Gone::Never) engine::destroy(menu);
            frames(1);
        }
    }
}

TEST_F(MediationTest, InterstitialCallsBackWhenClosedOnALaterFrame) {
    ads().initialize();
    Calls c;
    c.inside = true;
    ads().showInterstitial(c.close());
    c.inside = false;
    // An interstitial has no countdown: it can be closed from the start and there is nothing to
    // skip.
    EXPECT_TRUE(ads().canClose());
    EXPECT_FALSE(ads().canSkip());
    frames(3);
    EXPECT_EQ(c.closed, 0); // stays up until closed
    finish(c, AdOutcome::Close);
    EXPECT_EQ(c.closed, 0);
    frames(1);
    EXPECT_EQ(c.closed, 1);
    EXPECT_FALSE(c.ranInside);
    // finish returns false when no advert is up, and a second close does not queue another
    // callback.
    EXPECT_FALSE(ads().finish(AdOutcome::Close)); // nothing left to close
}

TEST_F(MediationTest, ReadinessFollowsFill) {
    ads().initialize();
    // A reference to the live settings: each change made through it shows in the next readiness
    // query, without a new initialize().
    auto& s = ads().settings();
    s.setFillAll(false);
    EXPECT_FALSE(ads().isRewardVideoAvailable());
    // With a name, setFill changes that one network. Taking the last in the list shows that
    // networks without fill are passed over, not that the first is simply used.
    ASSERT_TRUE(s.setFill(AdFormat::RewardedVideo, true, s.networks.back().name));
    EXPECT_TRUE(ads().isRewardVideoAvailable());
    EXPECT_FALSE(ads().isInterstitialAvailable());
    Calls c;
    showRewarded(c);
    ASSERT_TRUE(ads().shownAd());
    EXPECT_EQ(ads().shownAd()->network, s.networks.back().name); // the one network with fill serves
    finish(c, AdOutcome::Complete);
    // Without a name the change covers the networks together, including the one switched on above.
    s.setFill(AdFormat::RewardedVideo, false);
    EXPECT_FALSE(ads().isRewardVideoAvailable());
    // An unknown network name is reported by the return value.
    EXPECT_FALSE(s.setFill(AdFormat::Banner, true, "NoSuchNetwork"));
}

TEST_F(MediationTest, AutomaticOutcomeEndsTheAdvertByItself) {
    ads().initialize();
    for (auto [outcome, watched] :
         {std::pair{AutoOutcome::Complete, true}, std::pair{AutoOutcome::Skip, false}}) {
        // The advert now ends without a finish call. Three frames are a twentieth of a second, and
        // by then it is gone and its callback has run.
        ads().settings().outcome = outcome;
        Calls c;
        showRewarded(c);
        frames(3);
        EXPECT_FALSE(ads().shownAd());
        EXPECT_EQ(c.rewarded, std::vector<bool>{watched});
        EXPECT_FALSE(c.ranInside);
    }
}

// The advert that ended must be cleared before its callback runs. If it still counted as shown, a
// request made from inside the callback would meet the old advert.
TEST_F(MediationTest, CallbackMayAskForTheNextAdvert) {
    ads().initialize();
    Calls c;
    ads().showInterstitial([&] {
        ++c.closed;
        ads().showRewardedVideo(c.reward());
    });
    ads().finish(AdOutcome::Close);
    frames(1);
    EXPECT_EQ(c.closed, 1);
    ASSERT_TRUE(ads().shownAd());
    EXPECT_EQ(ads().shownAd()->format, AdFormat::RewardedVideo);
}

TEST_F(MediationTest, BannerSitsAtTheBottomWhileWantedAndFilled) {
    ads().initialize();
    ads().showBanner(BannerPosition::Bottom, BannerSize::Adaptive);
    ASSERT_TRUE(ads().isBannerShown());
    const AdRect r = ads().bannerRect();
    EXPECT_EQ(r.w, static_cast<float>(engine::Screen::width()));
    // Screen y grows downwards, so a banner at the bottom ends exactly at the screen height.
    EXPECT_EQ(r.y + r.h, static_cast<float>(engine::Screen::height()));
    EXPECT_FALSE(ads().bannerNetwork().empty());
    // Losing fill hides the banner but keeps the request, so it comes back without another
    // showBanner(). Only hideBanner() withdraws the request.
    ads().settings().setFill(AdFormat::Banner, false);
    EXPECT_FALSE(ads().isBannerShown());
    EXPECT_TRUE(ads().bannerRect().empty());
    ads().settings().setFill(AdFormat::Banner, true); // the network fills again: the banner returns
    EXPECT_TRUE(ads().isBannerShown());
    ads().hideBanner();
    EXPECT_FALSE(ads().isBannerShown());
}

// The layout function needs only a screen size, so no runtime is started. A 1280x720 screen gives
// a 50 high banner across the full width, with its top at 670.
TEST(AdLayout, AdaptiveBannerHeightFollowsTheScreen) {
    struct Case {
        int w, h;
        float height;
    } cases[] = {{640, 360, 32}, {800, 400, 32}, {1280, 720, 50}, {2400, 1080, 90}};
    for (const auto& c : cases) {
        const AdRect r = bannerRect(c.w, c.h, BannerSize::Adaptive, BannerPosition::Bottom);
        EXPECT_EQ(r.h, c.height) << c.h;
        EXPECT_EQ(r.w, static_cast<float>(c.w));
        EXPECT_EQ(r.y, c.h - c.height);
    }
    const AdRect std = bannerRect(1280, 720, BannerSize::Standard, BannerPosition::Top);
    EXPECT_EQ(std.w, 320);
    // The standard banner is centred: (1280 - 320) / 2 = 480.
    EXPECT_EQ(std.x, 480);
    EXPECT_EQ(std.y, 0);
}

TEST_F(MediationTest, OverlayDrawsEachAdvertAsWhatItIs) {
    using Kind = AdDrawItem::Kind;
    // Lists only the kinds, in the order of the overlay's items. The order matters, because the
    // checks below take Progress as item 2 and Countdown as item 3.
    auto kinds = [&] {
        std::vector<Kind> k;
        for (const auto& item : adOverlay(ads(), 1280, 720))
            k.push_back(item.kind);
        return k;
    };
    ads().initialize();
    ads().settings().videoSeconds = 2;
    EXPECT_TRUE(kinds().empty());
    ads().showBanner();
    EXPECT_EQ(kinds(), std::vector<Kind>{Kind::BannerStrip});

    ads().showInterstitial([] {});
    // The banner stays in the list, ahead of the full-screen advert.
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::BannerStrip, Kind::FullScreen, Kind::CloseButton}));
    ads().finish(AdOutcome::Close);

    ads().showRewardedVideo([](bool) {});
    frames(1);
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::BannerStrip, Kind::FullScreen, Kind::Progress,
                                          Kind::Countdown, Kind::SkipButton}));
    // The seconds left are rounded up: after one frame 1.98 s remain and the text says 2. After 62
    // frames 0.97 s remain and it says 1.
    EXPECT_EQ(adOverlay(ads(), 1280, 720)[3].text, "Reward in 2");
    EXPECT_NEAR(adOverlay(ads(), 1280, 720)[2].amount, 1.0 / 120, 1e-4); // one frame of two seconds
    frames(61);
    EXPECT_EQ(adOverlay(ads(), 1280, 720)[3].text, "Reward in 1");
    EXPECT_NEAR(adOverlay(ads(), 1280, 720)[2].amount, 62.0 / 120, 1e-4);
    // This makes 122 frames, past the 120 of the video: the countdown and the skip button give way
    // to the close button, and the progress stops at 1 instead of 122/120.
    frames(60);
    EXPECT_EQ(kinds(),
              (std::vector<Kind>{Kind::BannerStrip, Kind::FullScreen, Kind::Progress, Kind::CloseButton}));
    EXPECT_FLOAT_EQ(adOverlay(ads(), 1280, 720)[2].amount, 1);
}

// Reads this frame's pointer events after the advert had its turn.
class TapWitness : public engine::Component {
  public:
    // Events added up over all frames, so a tap that got through on any earlier frame still shows.
    int seen = 0;
    void update() override { seen += static_cast<int>(engine::pointerEvents().size()); }
};

TEST_F(MediationTest, TapsOnTheAdvertsButtonsEndItAndNeverReachTheGame) {
    ads().initialize();
    ads().settings().videoSeconds = 0.5f;
    auto* witness = engine::GameObject::create("Witness")->addComponent<TapWitness>();
    const int w = engine::Screen::width(), h = engine::Screen::height();
    // Pushes only a press, at the middle of the rectangle, so one tap is one event for the
    // witness.
    auto tap = [](AdRect r) {
        engine::pushPointerEvent({1, engine::PointerEvent::Phase::Down, {r.x + r.w / 2, r.y + r.h / 2}});
    };
    Calls c;
    showRewarded(c);
    frames(1);
    tap(closeButtonRect(w, h)); // no close during the countdown
    frames(1);
    EXPECT_TRUE(ads().shownAd());
    tap(skipButtonRect(w, h));
    frames(2);
    EXPECT_EQ(c.rewarded, std::vector<bool>{false});
    // This covers the tap on the inactive close button too: a tap that ends nothing is still kept
    // from the game.
    EXPECT_EQ(witness->seen, 0);

    showRewarded(c);
    // 40 frames are 0.67 s, past the half-second video, so the close button is now active.
    frames(40);
    tap(closeButtonRect(w, h));
    frames(2);
    EXPECT_EQ(c.rewarded, (std::vector<bool>{false, true}));
    EXPECT_EQ(witness->seen, 0);
    tap(closeButtonRect(w, h)); // no advert: the game gets its taps
    frames(1);
    // Shows that the witness does see events, without which the zeros above would prove nothing.
    EXPECT_EQ(witness->seen, 1);
}

TEST_F(MediationTest, AFullScreenAdvertsButtonsKeepClearOfTheNotch) {
    ads().initialize();
    ads().settings().videoSeconds = 0.5f;
    const int w = engine::Screen::width(), h = engine::Screen::height();
    using Kind = AdDrawItem::Kind;
    // Each has 30 on one side and 90 on another, and the 90 moves from round to round, so a button
    // that respects only one side would fail.
    const engine::SafeAreaInsets notches[] = {{90, 0, 0, 30}, {0, 0, 90, 30}, {0, 90, 0, 30}};
    for (const auto& safe : notches) {
        SCOPED_TRACE(::testing::Message() << safe.left << "," << safe.top << "," << safe.right << "," << safe.bottom);
        engine::Device::setSafeAreaInsets(safe);
        // The part of the screen left after taking the insets off all four sides.
        const AdRect inside{static_cast<float>(safe.left), static_cast<float>(safe.top),
                            static_cast<float>(w - safe.left - safe.right), static_cast<float>(h - safe.top - safe.bottom)};
        auto within = [&](const AdRect& r) {
            return r.x >= inside.x && r.y >= inside.y && r.x + r.w <= inside.x + inside.w &&
                   r.y + r.h <= inside.y + inside.h;
        };
        Calls c;
        showRewarded(c);
        frames(1);
        // adOverlay is not handed the insets, so they have to come from the device. Only the
        // countdown and the skip button are checked; the advert itself may fill the whole screen.
        for (const auto& item : adOverlay(ads(), w, h)) {
            if (item.kind == Kind::Countdown || item.kind == Kind::SkipButton) {
                EXPECT_TRUE(within(item.rect)) << static_cast<int>(item.kind);
            }
        }
        frames(40);
        // This function takes the insets as an argument; without them it would give a place other
        // than the one where the button is drawn.
        const AdRect close = closeButtonRect(w, h, safe);
        EXPECT_TRUE(within(close));
        engine::pushPointerEvent({1, engine::PointerEvent::Phase::Down, {close.x + close.w / 2, close.y + close.h / 2}});
        frames(2);
        EXPECT_FALSE(ads().shownAd()) << "the close button takes taps where it is drawn";
        EXPECT_EQ(c.rewarded, std::vector<bool>{true});
    }
    // The insets are set on the device, not on this test's runtime, so they are put back for the
    // tests that follow.
    engine::Device::setSafeAreaInsets({});
}

TEST_F(MediationTest, ShownAdvertsCoverTheGamesButtonsWhereTheyAreDrawn) {
    ads().initialize();
    // A game button across the whole bottom of the screen, under where the banner goes.
    auto* hud = engine::ui::createCanvas("HUD", {1280, 720});
    auto* o = engine::GameObject::create("Bar", hud);
    auto& rect = engine::ui::RectTransform::of(*o);
    // Anchored from the left to the right edge at the bottom, with no extra width and a height of
    // 200: the bar spans the screen and reaches higher than the banner.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 0};
    rect.pivot = {0.5f, 0};
    rect.sizeDelta = {0, 200};
    o->addComponent<engine::ui::Image>();
    int clicks = 0;
    o->addComponent<engine::ui::Button>()->onClick.addListener([&] { ++clicks; });
    const int w = engine::Screen::width(), h = engine::Screen::height();
    // A press and a release at the same point in one frame make a click. The name of the canvas
    // that was hit tells whether the advert or the game got it.
    auto tap = [&](engine::Vec2 at) {
        engine::pushPointerEvent({1, engine::PointerEvent::Phase::Down, at});
        engine::pushPointerEvent({1, engine::PointerEvent::Phase::Up, at});
        frames(1);
        auto* hit = engine::ui::UiSystem::get()->lastPressHit();
        return hit ? hit->root()->name() : std::string();
    };
    // Both points lie on the bar, but only the lower one, 10 from the bottom edge, is under the
    // banner.
    const engine::Vec2 onBanner{w / 2.0f, h - 10.0f}, aboveBanner{w / 2.0f, h - 150.0f};

    EXPECT_EQ(tap(onBanner), "HUD"); // no advert yet: no overlay either
    ads().showBanner();
    frames(1);
    EXPECT_EQ(tap(onBanner), AdCanvas::kCanvasName);
    EXPECT_EQ(tap(aboveBanner), "HUD");
    // The first tap and the one above the banner clicked the bar; the tap on the banner did not.
    EXPECT_EQ(clicks, 2);

    Calls c;
    ads().showInterstitial(c.close());
    frames(1);
    EXPECT_EQ(tap(aboveBanner), AdCanvas::kCanvasName); // the whole screen is the advert's
    EXPECT_EQ(clicks, 2);
    const AdRect close = closeButtonRect(w, h);
    tap({close.x + close.w / 2, close.y + close.h / 2});
    frames(1);
    EXPECT_EQ(c.closed, 1);
    EXPECT_EQ(tap(aboveBanner), "HUD");
    ads().hideBanner();
    frames(1);
    EXPECT_EQ(tap(onBanner), "HUD");
    // Two clicks from before the interstitial and two after it closed. The taps on the banner, on
    // the full-screen advert and on its close button added none.
    EXPECT_EQ(clicks, 4);
    EXPECT_FALSE(ads().canvas().canvas()->activeSelf()); // nothing shown: the overlay hides
}

TEST_F(MediationTest, FlagsChooseFillAndDebug) {
    // The fill flag lists the formats that have fill, so rewarded video, left out here, has none.
    // Flags are read at start, hence the restart.
    restart({{"ad-fill", "banner,interstitial"}, {"ad-debug", "1"}});
    ads().initialize();
    EXPECT_TRUE(ads().debug());
    EXPECT_TRUE(ads().isBannerAvailable());
    EXPECT_TRUE(ads().isInterstitialAvailable());
    EXPECT_FALSE(ads().isRewardVideoAvailable());
}

TEST(MediationSettings, FileThenFlagsAndBadValuesAreLoggedAndSkipped) {
    testing_support::TempDir folder;
    const auto file = folder.path() / "ads.json";
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the settings are loaded.
    std::ofstream(file) << R"({"debug": true, "outcome": "skip", "videoSeconds": "long",
        "networks": [{"name": "Only", "banner": false, "interstitial": true, "rewarded": true}, {"nameless": 1}]})";
    engine::LogCapture log;
    MediationSettings s =
        loadMediationSettings({{"ad-settings", file.string()}, {"ad-outcome", "close"}}, true);
    // The entry without a name is dropped with a warning, and the good one beside it is kept.
    ASSERT_EQ(s.networks.size(), 1u);
    EXPECT_EQ(s.networks[0].name, "Only");
    EXPECT_FALSE(s.networks[0].fills(AdFormat::Banner));
    EXPECT_TRUE(s.debug);
    EXPECT_EQ(s.outcome, AutoOutcome::Close); // the flag wins over the file
    // Text where a number is needed leaves the default of 15 s in place; the rest of the file
    // still counts.
    EXPECT_EQ(s.videoSeconds, 15);
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "Mediation settings " + file.string() +
                                                       ": \"videoSeconds\" must be a number of seconds"),
              1u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
                             "Mediation settings " + file.string() + ": a network needs a \"name\""));

    // A missing file falls back to three built-in networks, and the flags still apply to them. The
    // unknown outcome is ignored, leaving the default for a false last argument, Manual; with true
    // it is Complete, as the last check shows.
    MediationSettings fallback =
        loadMediationSettings({{"ad-settings", (folder.path() / "gone.json").string()},
                               {"ad-fill", "none"},
                               {"ad-outcome", "sometimes"}},
                              false);
    EXPECT_EQ(fallback.networks.size(), 3u);
    EXPECT_EQ(fallback.outcome, AutoOutcome::Manual);
    for (const auto& n : fallback.networks)
        EXPECT_FALSE(n.fills(AdFormat::RewardedVideo));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
                             "Mediation settings " + (folder.path() / "gone.json").string() + " not found"));
    EXPECT_EQ(loadMediationSettings({}, true).outcome, AutoOutcome::Complete);
}

TEST_F(MediationTest, DriverConfiguresReadsAndFinishes) {
    engine::Driver driver(*rt);
    ads().initialize();
    // Sends one JSON command line and parses the reply, so the checks read fields instead of
    // comparing text.
    auto send = [&](const std::string& line) { return nlohmann::json::parse(driver.handleLine(line)); };

    // A fill object changes only the formats it names: rewarded goes off while interstitial stays
    // ready.
    auto state = send(R"({"cmd":"ads.configure","fill":{"rewarded":false},"outcome":"manual"})");
    ASSERT_TRUE(state["ok"]);
    EXPECT_EQ(state["ready"]["rewarded"], false);
    EXPECT_EQ(state["ready"]["interstitial"], true);
    EXPECT_EQ(state["outcome"], "manual");
    // An unknown network, and below it an unknown format name, make the whole command fail instead
    // of being passed over.
    EXPECT_EQ(send(R"({"cmd":"ads.configure","fill":true,"network":"Nope"})")["ok"], false);
    EXPECT_EQ(send(R"({"cmd":"ads.configure","fill":{"video":true}})")["ok"], false);
    EXPECT_EQ(send(R"({"cmd":"ads.finish","outcome":"skip"})")["error"], "no advert is shown");
    // Turns rewarded fill back on after the first command; without it the request below would show
    // nothing.
    send(R"({"cmd":"ads.configure","fill":true})");

    Calls c;
    showRewarded(c);
    state = send(R"({"cmd":"ads.state"})");
    EXPECT_EQ(state["shown"]["format"], "rewarded");
    EXPECT_EQ(state["shown"]["canSkip"], true);
    // An unknown outcome is refused and leaves the advert up, so the valid finish after it still
    // has one to end.
    EXPECT_EQ(send(R"({"cmd":"ads.finish","outcome":"later"})")["ok"], false);
    auto done = send(R"({"cmd":"ads.finish","outcome":"skip"})");
    EXPECT_EQ(done["finished"], "rewarded");
    // A finish through the driver queues the callback like a direct call does: it waits here until
    // the next frame runs.
    EXPECT_EQ(send(R"({"cmd":"ads.state"})")["pendingCallbacks"], 1);
    frames(1);
    EXPECT_EQ(c.rewarded, std::vector<bool>{false});
}

} // namespace
