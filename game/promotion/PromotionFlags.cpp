// The cross-promotion's command-line flag: another server for the catalogue and its artwork, so a
// run can use a local one.
#include "game/promotion/PromotionServer.h"

#include "engine/core/CommandFlags.h"

namespace {

std::string checkServerBase(const std::string& v) {
    return isServerBase(v) ? ""
                           : "\"" + v +
                                 "\" is not a scheme and host with an optional port, such as "
                                 "https://127.0.0.1:8443 (no path, no final slash)";
}

} // namespace

GSA_FLAG(engine::Flag::text("promotion-server", "BASE", "promotionServerBase of assets/settings/links.json",
                            "server of the promotion catalogue and its artwork: http or https, a host and "
                            "an optional port")
             .checkedBy(checkServerBase));
GSA_FLAG(engine::Flag::toggle(
    "promotion-preview",
    "show the full-screen promotion on the first frame after start-up (for screenshots)"));
