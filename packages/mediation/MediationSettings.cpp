#include "packages/mediation/MediationSettings.h"

#include "engine/core/Log.h"
#include "engine/scene/Assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace mediation {

using nlohmann::json;

MediationSettings MediationSettings::defaults() {
    MediationSettings s;
    for (const char* name : {"StandInA", "StandInB", "StandInC"})
        s.networks.push_back({name});
    return s;
}

// An empty network name matches every entry, and entries sharing a name are all changed. With no
// networks listed the result is false even for an empty name.
bool MediationSettings::setFill(AdFormat f, bool filled, const std::string& network) {
    bool any = false;
    for (auto& n : networks) {
        if (!network.empty() && n.name != network) continue;
        n.fill[static_cast<int>(f)] = filled;
        any = true;
    }
    return any;
}

void MediationSettings::setFillAll(bool filled, const std::string& network) {
    for (int f = 0; f < kAdFormatCount; ++f)
        setFill(static_cast<AdFormat>(f), filled, network);
}

void MediationSettings::apply(const json& j, const std::string& where) {
    if (!j.is_object()) {
        engine::Log::warning("Mediation settings {}: expected an object", where);
        return;
    }
    if (auto it = j.find("debug"); it != j.end()) {
        if (it->is_boolean())
            debug = it->get<bool>();
        else
            engine::Log::warning("Mediation settings {}: \"debug\" must be true or false", where);
    }
    if (auto it = j.find("outcome"); it != j.end()) {
        auto o = it->is_string() ? parseAutoOutcome(it->get<std::string>()) : std::nullopt;
        if (o)
            outcome = *o;
        else
            engine::Log::warning("Mediation settings {}: \"outcome\" must be manual, complete, skip or close",
                                 where);
    }
    if (auto it = j.find("videoSeconds"); it != j.end()) {
        if (it->is_number() && it->get<double>() >= 0)
            videoSeconds = it->get<float>();
        else
            engine::Log::warning("Mediation settings {}: \"videoSeconds\" must be a number of seconds",
                                 where);
    }
    if (auto it = j.find("networks"); it != j.end()) {
        if (!it->is_array()) {
            engine::Log::warning("Mediation settings {}: \"networks\" must be an array", where);
            // Leaving early skips nothing only because this is the last key; one handled further
            // down would be missed.
            return;
        }
        // Built aside and swapped in whole, so the file's list replaces the defaults instead of
        // adding to them; an empty array leaves no networks.
        std::vector<StandInNetwork> list;
        for (const auto& n : *it) {
            if (!n.is_object() || !n.contains("name") || !n["name"].is_string()) {
                engine::Log::warning("Mediation settings {}: a network needs a \"name\"", where);
                continue;
            }
            // Formats start filled, and a missing or non-boolean key keeps that without a warning:
            // a name with only "rewarded": false still fills banner and interstitial.
            StandInNetwork net{n["name"].get<std::string>()};
            for (int f = 0; f < kAdFormatCount; ++f) {
                const char* key = formatName(static_cast<AdFormat>(f));
                if (n.contains(key) && n[key].is_boolean()) net.fill[f] = n[key].get<bool>();
            }
            list.push_back(std::move(net));
        }
        networks = std::move(list);
    }
}

void MediationSettings::applyFlags(const std::map<std::string, std::string>& flags) {
    auto flag = [&](const char* name) -> const std::string* {
        auto it = flags.find(name);
        return it == flags.end() ? nullptr : &it->second;
    };
    if (auto* v = flag("ad-fill")) {
        if (*v == "all" || *v == "1" || *v == "true")
            setFillAll(true);
        else if (*v == "none" || *v == "0" || *v == "false")
            setFillAll(false);
        else {
            // Clear first so the list is exhaustive: "banner" also turns interstitial and rewarded
            // off on every network.
            setFillAll(false);
            std::stringstream list(*v);
            std::string item;
            while (std::getline(list, item, ',')) {
                if (auto f = parseFormat(item))
                    setFill(*f, true);
                else
                    engine::Log::warning("--ad-fill: unknown advert format \"{}\"", item);
            }
        }
    }
    if (auto* v = flag("ad-outcome")) {
        if (auto o = parseAutoOutcome(*v))
            outcome = *o;
        else
            engine::Log::warning("--ad-outcome must be manual, complete, skip or close, not \"{}\"", *v);
    }
    if (auto* v = flag("ad-debug")) debug = *v != "0" && *v != "false";
    if (auto* v = flag("ad-video-seconds")) {
        try {
            // stof reads a leading number and throws if there is none: "20s" gives 20, "-5" is
            // raised to 0, and "abc" keeps the earlier length.
            videoSeconds = std::max(0.0f, std::stof(*v));
        } catch (const std::exception&) {
            engine::Log::warning("--ad-video-seconds: \"{}\" is not a number", *v);
        }
    }
}

MediationSettings loadMediationSettings(const std::map<std::string, std::string>& flags, bool headless) {
    MediationSettings s = MediationSettings::defaults();
    // Nobody taps a headless advert: it ends by itself unless the settings say otherwise.
    s.outcome = headless ? AutoOutcome::Complete : AutoOutcome::Manual;
    auto named = flags.find("ad-settings");
    const std::string file =
        named != flags.end() ? named->second : engine::assetPath("settings/mediation.json");
    std::ifstream in(file);
    if (in) {
        // With exceptions off, a syntax error comes back as a discarded value, and the defaults
        // stay in force.
        json j = json::parse(in, nullptr, false);
        if (j.is_discarded())
            engine::Log::warning("Mediation settings {} are not valid JSON", file);
        else
            s.apply(j, file);
    } else if (named != flags.end()) {
        // Only a file asked for by name is reported; without the default file the built-in values
        // serve silently.
        engine::Log::warning("Mediation settings {} not found", file);
    }
    // Last, so flags win, and after the file's networks are in place, since fill changes apply to
    // the networks present.
    s.applyFlags(flags);
    return s;
}

} // namespace mediation
