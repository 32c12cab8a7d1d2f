#pragma once
// The ad mediation package: one instance that serves banners, interstitials and rewarded videos from
// the first stand-in network that has fill for the format (see MediationSettings), keeps the
// player's advertising consent, and delivers every callback on the main thread on a later frame than
// the call that caused it.
//
//   auto& ads = mediation::Mediation::instance();
//   if (!ads.userConsentWasSet()) ...ask...; ads.setUserConsent(true);
//   ads.initialize();                       // nothing is shown before this
//   ads.showBanner(BannerPosition::Bottom, BannerSize::Adaptive);
//   ads.showRewardedVideo({this, [this](bool watched) { if (watched) pay(); }});
//
// A callback bound to a component (engine::Callback) is dropped, never run, once that component is
// destroyed: a menu that asked for a video and went with its scene is not called back.
// When no network has the advert, nothing is shown and no callback runs. One full-screen advert
// shows at a time; asking again for the same format while it shows hands it the newer callback
// (the callback of the most recent request is the one that runs); asking for the other format then
// shows nothing. A shown advert ends by a tap on its buttons, by finish() (the driver, tests) or by
// itself as the settings' outcome says. While a full-screen advert covers the screen the game is
// paused, as on a phone: the application-pause notification goes out when it shows and the return
// when it ends (engine::Runtime::setApplicationCovered), so the game knows the pause was its own.
#include "packages/mediation/AdCanvas.h"
#include "packages/mediation/AdLayout.h"
#include "packages/mediation/AdTypes.h"
#include "packages/mediation/MediationSettings.h"

#include "engine/core/Callback.h"
#include "engine/core/System.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace mediation {

// The preference key under which the consent answer is kept (1 granted, 0 refused).
inline constexpr const char* kConsentKey = "MediationUserConsent";

struct ShownAd {
    AdFormat format = AdFormat::Interstitial;
    std::string network;
    double elapsed = 0; // seconds on screen, real time
    double length = 0;  // a rewarded video's length; 0 for an interstitial
    bool rewarded = true; // a rewarded video that pays a reward when watched to the end
    double remaining() const { return length > elapsed ? length - elapsed : 0; }
    bool watchedToEnd() const { return elapsed >= length; }
};

class Mediation : public engine::System {
  public:
    explicit Mediation(engine::Runtime& rt);

    // The single instance of the running game.
    static Mediation& instance();

    // Consent to personalised advertising, kept across runs; applied to every network.
    void setUserConsent(bool granted);
    bool userConsentWasSet() const;
    std::optional<bool> userConsent() const;

    void initialize();
    bool isInitialized() const { return initialized_; }

    // A network has the format ready (always false before initialisation).
    bool isAvailable(AdFormat format) const;
    bool isBannerAvailable() const { return isAvailable(AdFormat::Banner); }
    bool isInterstitialAvailable() const { return isAvailable(AdFormat::Interstitial); }
    bool isRewardVideoAvailable() const { return isAvailable(AdFormat::RewardedVideo); }

    // The banner is shown while it is wanted, the package is initialised and a network fills it.
    void showBanner(BannerPosition position = BannerPosition::Bottom, BannerSize size = BannerSize::Adaptive);
    void hideBanner();
    bool isBannerShown() const;
    bool isBannerWanted() const { return bannerWanted_; }
    AdRect bannerRect() const; // on the current screen; empty while not shown
    std::string bannerNetwork() const;

    void showInterstitial(engine::Callback<void()> closed);
    // A video that pays nothing (`rewarded` false) shows no reward countdown.
    void showRewardedVideo(engine::Callback<void(bool watchedToEnd)> completed, bool rewarded = true);

    // The full-screen advert on screen, if any.
    const std::optional<ShownAd>& shownAd() const { return shown_; }
    // A rewarded video can be skipped while its countdown runs and closed after it; an interstitial
    // can always be closed.
    bool canSkip() const;
    bool canClose() const;
    // Ends the shown advert; its callback runs on the next frame. A rewarded video reports true for
    // Complete, and for Close once its countdown is over. False when no advert is shown.
    bool finish(AdOutcome outcome);
    // Callbacks waiting for their frame (not those whose owner is gone).
    int pendingCallbacks() const;

    bool debug() const { return settings_.debug; }
    void setDebug(bool on) { settings_.debug = on; }
    MediationSettings& settings() { return settings_; }
    const MediationSettings& settings() const { return settings_; }

    void frameBegin() override;
    // Brings the drawn adverts up to date with this frame.
    void afterUpdate() override { canvas_.update(*this); }
    const AdCanvas& canvas() const { return canvas_; }

  private:
    const StandInNetwork* networkFor(AdFormat format) const;
    void note(const std::string& line) const;
    void applyConsent();
    // The game goes to the background while a full-screen advert shows, and comes back after.
    void coverScreen(bool covered);

    engine::Runtime& rt_;
    MediationSettings settings_;
    bool initialized_ = false;
    bool bannerWanted_ = false;
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
    BannerSize bannerSize_ = BannerSize::Adaptive;
    std::optional<ShownAd> shown_;
    long long shownFrame_ = 0;
    engine::Callback<void()> closed_;
    engine::Callback<void(bool)> completed_;
    struct Pending {
        long long dueFrame;
        engine::Callback<void()> run;
    };
    std::vector<Pending> pending_;
    AdCanvas canvas_;
};

} // namespace mediation
