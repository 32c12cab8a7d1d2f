// The ad mediation package's command-line flags; they apply over the settings file.
#include "packages/mediation/AdTypes.h"

#include "engine/core/CommandFlags.h"

#include <sstream>

namespace {

// "all", "none" or a list of formats such as "banner,rewarded".
std::string checkFill(const std::string& v) {
    // An empty return means the value is accepted; otherwise the text is the complaint.
    if (v == "all" || v == "none") return "";
    // An empty value must be caught here: the loop below would find no items and accept it, and
    // back() needs at least one character.
    if (v.empty()) return "needs all, none or a list of banner, interstitial, rewarded";
    std::stringstream list(v);
    std::string item;
    while (std::getline(list, item, ','))
        if (!mediation::parseFormat(item))
            return "\"" + item + "\" is not an advert format (banner, interstitial, rewarded)";
    // getline yields no item after a final comma, so "banner," passes the loop as just "banner"
    // and needs this separate test.
    if (v.back() == ',') return "\"" + v + "\" ends with an empty format";
    return "";
}

} // namespace

GSA_FLAG(engine::Flag::text("ad-settings", "FILE", "assets/settings/mediation.json",
                            "mediation settings file"));
GSA_FLAG(engine::Flag::text("ad-fill", "all|none|FORMAT,...", "from the settings file",
                            "which advert formats the stand-in networks fill")
             .checkedBy(checkFill));
GSA_FLAG(engine::Flag::choice("ad-outcome", {"manual", "complete", "skip", "close"},
                              "complete headless, manual in a window",
                              "how a shown full-screen advert ends"));
GSA_FLAG(engine::Flag::choice("ad-debug", {"1", "0"}, "from the settings file", "adverts log what they do"));
// applyFlags raises a negative length to 0 but sets no upper limit of its own.
GSA_FLAG(engine::Flag::number("ad-video-seconds", "S", 0, 3600, "from the settings file, 15",
                              "length of a rewarded video advert"));
// MediationSettings::applyFlags does not read this one, so it leaves the settings unchanged.
GSA_FLAG(engine::Flag::choice("ad-preview", {"interstitial", "rewarded", "none"}, "the sample scene's choice",
                              "full-screen advert a sample scene shows at start (for screenshots)"));
