// Automation driver commands of the ad mediation package: read its state, set fill and outcome,
// and end the advert on screen.
#include "engine/automation/Driver.h"
#include "engine/core/Runtime.h"
#include "packages/mediation/Mediation.h"

namespace mediation {

namespace {

using nlohmann::json;

json rectJson(const AdRect& r) {
    return {{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
}

// Gathers the state through the public getters into one object; "ads.configure" returns it too, so
// a script sees the effect of its change at once. "ready" goes through isAvailable() and is false
// before initialisation, while the fill under "networks" is the raw setting and may already be
// true.
json stateJson(const Mediation& m) {
    json consent = nullptr;
    // Stays null while no answer is recorded, which tells that apart from false for a refusal.
    if (auto c = m.userConsent()) consent = *c;
    json shown = nullptr;
    if (const auto& ad = m.shownAd()) {
        shown = {{"format", formatName(ad->format)}, {"network", ad->network}, {"elapsed", ad->elapsed},
                 {"remaining", ad->remaining()},     {"canSkip", m.canSkip()}, {"canClose", m.canClose()}};
    }
    json networks = json::array();
    for (const auto& n : m.settings().networks) {
        json fill = json::object();
        // Walks the formats by number, so AdFormat must stay numbered from 0 without gaps and
        // kAdFormatCount must match it.
        for (int f = 0; f < kAdFormatCount; ++f)
            fill[formatName(static_cast<AdFormat>(f))] = n.fill[f];
        networks.push_back({{"name", n.name}, {"fill", fill}, {"personalised", n.personalised}});
    }
    return {{"initialized", m.isInitialized()},
            {"consentRecorded", m.userConsentWasSet()},
            {"consent", consent},
            {"ready",
             {{"banner", m.isBannerAvailable()},
              {"interstitial", m.isInterstitialAvailable()},
              {"rewarded", m.isRewardVideoAvailable()}}},
            {"banner",
             {{"wanted", m.isBannerWanted()},
              {"shown", m.isBannerShown()},
              {"network", m.bannerNetwork()},
              {"rect", rectJson(m.bannerRect())}}},
            {"shown", shown},
            {"pendingCallbacks", m.pendingCallbacks()},
            {"outcome", autoOutcomeName(m.settings().outcome)},
            {"videoSeconds", m.settings().videoSeconds},
            {"debug", m.debug()},
            {"networks", networks}};
}

Mediation& mediationOf(engine::Runtime& rt) {
    auto* m = rt.system<Mediation>();
    // Turns a missing system into an error the driver can report, so the commands below can use
    // the reference unchecked.
    if (!m) throw engine::DriverError("no ad mediation in this game");
    return *m;
}

json cmdState(engine::Runtime& rt, const json&) {
    return stateJson(mediationOf(rt));
}

json cmdConfigure(engine::Runtime& rt, const json& r) {
    Mediation& m = mediationOf(rt);
    MediationSettings& s = m.settings();
    const std::string network = r.contains("network") ? engine::stringMember(r, "network") : std::string();
    const bool debug = engine::boolMember(r, "debug", false);
    // Read and checked ahead of any change, so a value that is too large throws with the settings
    // untouched. A negative number becomes 0, which makes the next video closable at once.
    const double videoSeconds = std::max(0.0, engine::numberMember(r, "videoSeconds", 0));
    if (videoSeconds > 86400) throw engine::DriverError("\"videoSeconds\" must be at most 86400");
    // Without a "network" member the name is empty and this check is passed over.
    if (!network.empty()) {
        bool known = false;
        for (auto& n : s.networks)
            known = known || n.name == network;
        if (!known) throw engine::DriverError("no network \"" + network + "\"");
    }
    // Takes either one boolean or an object such as {"banner": false}, which sets just the formats
    // it names.
    if (auto it = r.find("fill"); it != r.end()) {
        if (it->is_boolean()) {
            s.setFillAll(it->get<bool>(), network);
        } else if (it->is_object()) {
            for (auto& [key, value] : it->items()) {
                auto f = parseFormat(key);
                if (!f) throw engine::DriverError("unknown advert format \"" + key + "\"");
                if (!value.is_boolean())
                    throw engine::DriverError("fill of \"" + key + "\" must be true or false");
                s.setFill(*f, value.get<bool>(), network);
            }
        } else {
            throw engine::DriverError("\"fill\" must be true, false or an object of formats");
        }
    }
    if (auto it = r.find("outcome"); it != r.end()) {
        // A value that is not a string ends up as nullopt too, so it gets the same error as an
        // unknown word.
        auto o = it->is_string() ? parseAutoOutcome(it->get<std::string>()) : std::nullopt;
        if (!o) throw engine::DriverError("\"outcome\" must be manual, complete, skip or close");
        s.outcome = *o;
    }
    if (r.contains("debug")) m.setDebug(debug);
    // Takes effect from the next video, as a running one keeps the length it started with.
    if (r.contains("videoSeconds")) s.videoSeconds = static_cast<float>(videoSeconds);
    return stateJson(m);
}

json cmdFinish(engine::Runtime& rt, const json& r) {
    Mediation& m = mediationOf(rt);
    const json& o = engine::requireMember(r, "outcome");
    // "manual" is refused here, since parseOutcome() knows just the three real endings.
    auto outcome = o.is_string() ? parseOutcome(o.get<std::string>()) : std::nullopt;
    if (!outcome) throw engine::DriverError("\"outcome\" must be complete, skip or close");
    if (!m.shownAd()) throw engine::DriverError("no advert is shown");
    // Taken before finish(), which empties shownAd().
    const std::string format = formatName(m.shownAd()->format);
    // The advert's callback, if it has one, has not run when the reply goes out; it is queued for
    // the next frame.
    m.finish(*outcome);
    return {{"finished", format}};
}

} // namespace

GSA_DRIVER_COMMAND("ads.state", cmdState);
GSA_DRIVER_COMMAND("ads.configure", cmdConfigure);
GSA_DRIVER_COMMAND("ads.finish", cmdFinish);

} // namespace mediation
