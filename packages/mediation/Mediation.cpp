/*
 * Decides which advert is on screen, which network serves it and when its callback runs. A show
 * call picks the first network with fill, records the advert and the frame, and covers the game.
 * From then on frameBegin() moves it along, and each way of ending goes through finish(), which
 * clears the advert, queues the callback and uncovers the game. Banners stay outside this path:
 * they are a stored wish, checked against the networks on each query.
 */
#include "packages/mediation/Mediation.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Pointer.h"
#include "engine/prefs/Prefs.h"

namespace mediation {

Mediation::Mediation(engine::Runtime& rt)
    : rt_(rt), settings_(loadMediationSettings(rt.options().flags, rt.options().headless)) {
    applyConsent();
}

Mediation& Mediation::instance() {
    return *engine::Runtime::current().system<Mediation>();
}

void Mediation::note(const std::string& line) const {
    if (settings_.debug) engine::Log::info("Mediation: {}", line);
}

void Mediation::setUserConsent(bool granted) {
    rt_.prefs().setInt(kConsentKey, granted ? 1 : 0);
    applyConsent();
    note(std::string("consent ") + (granted ? "granted" : "refused"));
}

bool Mediation::userConsentWasSet() const {
    return rt_.prefs().hasKey(kConsentKey);
}

// Keeps "no answer yet" (nullopt) apart from "refused" (false), so a caller can tell when it still
// has to ask.
std::optional<bool> Mediation::userConsent() const {
    if (!userConsentWasSet()) return std::nullopt;
    return rt_.prefs().getInt(kConsentKey, 0) != 0;
}

void Mediation::applyConsent() {
    // No answer counts as a refusal here.
    const bool personalised = userConsent().value_or(false);
    for (auto& n : settings_.networks)
        n.personalised = personalised;
}

void Mediation::initialize() {
    if (initialized_) return;
    initialized_ = true;
    applyConsent();
    note("initialised with " + std::to_string(settings_.networks.size()) + " networks");
}

// The pointer goes into settings_.networks, which settings() leaves open to change, so use it at
// once and don't keep it; ShownAd holds a copy of the name instead.
const StandInNetwork* Mediation::networkFor(AdFormat format) const {
    if (!initialized_) return nullptr;
    for (auto& n : settings_.networks)
        if (n.fills(format)) return &n;
    return nullptr;
}

bool Mediation::isAvailable(AdFormat format) const {
    return networkFor(format) != nullptr;
}

void Mediation::showBanner(BannerPosition position, BannerSize size) {
    if (!initialized_) {
        note("banner asked for before initialisation; nothing shown");
        return;
    }
    // The wish is kept even when no network has fill, so the banner appears by itself once one
    // gets it.
    bannerWanted_ = true;
    bannerPosition_ = position;
    bannerSize_ = size;
    if (!isBannerAvailable()) note("no network has a banner");
}

void Mediation::hideBanner() {
    bannerWanted_ = false;
}

bool Mediation::isBannerShown() const {
    return bannerWanted_ && isBannerAvailable();
}

AdRect Mediation::bannerRect() const {
    if (!isBannerShown()) return {};
    return mediation::bannerRect(engine::Screen::width(), engine::Screen::height(), bannerSize_,
                                 bannerPosition_);
}

std::string Mediation::bannerNetwork() const {
    auto* n = isBannerShown() ? networkFor(AdFormat::Banner) : nullptr;
    return n ? n->name : std::string();
}

void Mediation::showInterstitial(engine::Callback<void()> closed) {
    if (shown_) {
        if (shown_->format == AdFormat::Interstitial)
            closed_ = std::move(closed);
        else
            note("an interstitial was asked for while a rewarded video shows; nothing shown");
        return;
    }
    const StandInNetwork* n = networkFor(AdFormat::Interstitial);
    if (!n) {
        note(initialized_ ? "no network has an interstitial"
                          : "interstitial asked for before initialisation");
        return;
    }
    shown_ = ShownAd{AdFormat::Interstitial, n->name, 0, 0};
    // Remembered so that frameBegin() neither counts time nor ends the advert by itself on the
    // frame it was asked for.
    shownFrame_ = rt_.timeState().frame;
    closed_ = std::move(closed);
    completed_ = nullptr;
    note("showing an interstitial from " + n->name);
    coverScreen(true);
}

void Mediation::showRewardedVideo(engine::Callback<void(bool)> completed, bool rewarded) {
    if (shown_) {
        if (shown_->format == AdFormat::RewardedVideo) {
            completed_ = std::move(completed);
            // The newer request also decides whether the video pays. Elapsed time is kept, so the
            // countdown doesn't restart.
            shown_->rewarded = rewarded;
        }
        else
            note("a rewarded video was asked for while an interstitial shows; nothing shown");
        return;
    }
    const StandInNetwork* n = networkFor(AdFormat::RewardedVideo);
    if (!n) {
        note(initialized_ ? "no network has a rewarded video"
                          : "rewarded video asked for before initialisation");
        return;
    }
    shown_ = ShownAd{AdFormat::RewardedVideo, n->name, 0, settings_.videoSeconds, rewarded};
    shownFrame_ = rt_.timeState().frame;
    completed_ = std::move(completed);
    closed_ = nullptr;
    note("showing a rewarded video from " + n->name);
    coverScreen(true);
}

int Mediation::pendingCallbacks() const {
    int n = 0;
    for (auto& p : pending_)
        if (p.run) ++n;
    return n;
}

bool Mediation::canSkip() const {
    // With a length of 15, an elapsed time of 14.9 still allows a skip and 15 allows a close
    // instead, so a video never offers both.
    return shown_ && shown_->format == AdFormat::RewardedVideo && !shown_->watchedToEnd();
}

bool Mediation::canClose() const {
    return shown_ && (shown_->format == AdFormat::Interstitial || shown_->watchedToEnd());
}

bool Mediation::finish(AdOutcome outcome) {
    if (!shown_) return false;
    // Copied before the reset, since the format and the watched time are still needed below.
    const ShownAd ad = *shown_;
    shown_.reset();
    // Due on the frame after this one, so a callback never runs inside the call that ended the advert.
    const long long due = rt_.timeState().frame + 1;
    if (ad.format == AdFormat::Interstitial) {
        note("interstitial closed");
        if (closed_) pending_.push_back({due, std::move(closed_)});
    } else {
        // Complete counts as watched whatever the time, Close only once the time has run out:
        // closing a 15-second video at 4 seconds gives false. Skip gives false even at the end.
        const bool watched =
            outcome == AdOutcome::Complete || (outcome == AdOutcome::Close && ad.watchedToEnd());
        note(std::string("rewarded video ") + outcomeName(outcome) +
             (watched ? ", watched to the end" : ", no reward"));
        // The result is bound now, so both kinds of callback can wait in one queue as calls
        // without arguments.
        if (completed_) pending_.push_back({due, completed_.withArgs(watched)});
    }
    closed_ = nullptr;
    completed_ = nullptr;
    coverScreen(false);
    return true;
}

void Mediation::coverScreen(bool covered) { rt_.setApplicationCovered(covered); }

void Mediation::frameBegin() {
    const long long frame = rt_.timeState().frame;
    // Callbacks first: they may ask for another advert, which then shows from this frame on.
    if (!pending_.empty()) {
        // Due entries are moved out before the first one runs: a callback may call finish(), which
        // appends to pending_ and would invalidate the iterators of a loop running straight over
        // it.
        std::vector<Pending> due;
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (it->dueFrame <= frame) {
                due.push_back(std::move(*it));
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& p : due)
            if (!p.run()) note("a callback was dropped: the component it belongs to is gone");
    }
    if (!shown_) return;
    // Unscaled time keeps the countdown going whatever the game's time scale is.
    if (frame > shownFrame_) shown_->elapsed += rt_.timeState().unscaledDelta;

    // A full-screen advert covers the game: it takes every tap of the frame.
    auto& events = engine::pointerEvents();
    for (const auto& e : events) {
        // finish() empties shown_ in the middle of this loop, so it is tested again for each
        // event.
        if (!shown_ || e.phase != engine::PointerEvent::Phase::Down) continue;
        const int w = engine::Screen::width(), h = engine::Screen::height();
        const engine::SafeAreaInsets safe = engine::Device::safeAreaInsets();
        if (canClose() && closeButtonRect(w, h, safe).contains(e.position))
            finish(AdOutcome::Close);
        else if (canSkip() && skipButtonRect(w, h, safe).contains(e.position))
            finish(AdOutcome::Skip);
    }
    events.clear();

    // AutoOutcome is AdOutcome shifted by one to make room for Manual, so Skip (2) becomes
    // AdOutcome::Skip (1). Keep both enums in the same order.
    if (shown_ && settings_.outcome != AutoOutcome::Manual && frame > shownFrame_)
        finish(static_cast<AdOutcome>(static_cast<int>(settings_.outcome) - 1));
}

GSA_REGISTER_SYSTEM(Mediation, 300);

} // namespace mediation
