#pragma once
// Configuration of the stand-in ad networks: which formats each one fills, how shown adverts end when
// nobody taps, and the debug switch. Read from a settings file (assets/settings/mediation.json, or
// the file named by --ad-settings), then the command-line flags, and changed at run time by the
// automation driver.
//
//   {"debug": false, "outcome": "manual", "videoSeconds": 15,
//    "networks": [{"name": "StandInA", "banner": true, "interstitial": true, "rewarded": false}, ...]}
//
// Flags: --ad-fill all|none|1|0|banner,interstitial,rewarded  --ad-outcome manual|complete|skip|close
//        --ad-debug 1|0  --ad-video-seconds S
#include "packages/mediation/AdTypes.h"

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace mediation {

struct StandInNetwork {
    std::string name;
    std::array<bool, kAdFormatCount> fill{true, true, true};
    bool personalised = false; // the consent answer as applied to this network

    bool fills(AdFormat f) const { return fill[static_cast<int>(f)]; }
};

struct MediationSettings {
    std::vector<StandInNetwork> networks; // in priority order: the first with fill serves
    bool debug = false;
    AutoOutcome outcome = AutoOutcome::Manual;
    float videoSeconds = 15; // length of a rewarded video: its skip countdown

    // Three stand-in networks that fill every format.
    static MediationSettings defaults();

    // Applies a settings object; problems are written to the log and the value skipped.
    void apply(const nlohmann::json& j, const std::string& where);
    // Applies the --ad-* flags.
    void applyFlags(const std::map<std::string, std::string>& flags);
    // Sets one format's fill on every network (or only the named one); false when no network has that name.
    bool setFill(AdFormat f, bool filled, const std::string& network = "");
    void setFillAll(bool filled, const std::string& network = "");
};

// The settings for this run: defaults, then the settings file, then the flags.
MediationSettings loadMediationSettings(const std::map<std::string, std::string>& flags, bool headless);

} // namespace mediation
