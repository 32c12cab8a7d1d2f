// The buttons that Escape, a controller's B and Start press in the game's screens: each screen's
// way back, the main screen's quit prompt and the prompt's "stay", the consent prompt's "not now",
// the promotion's close, and a mission's pause and resume.
#include "engine/ui/MenuNavigation.h"

namespace {

const bool registered = [] {
    engine::ui::backOperations().insert({"Back", "No", "ExitScreen", "BackToMissionScreen", "MoreCashScreenClose",
                                         "RewardScreenClose", "RewardFreeCashScreenClose", "RewardLevelScreenClose",
                                         "GDPR_Cancle", "CloseAd", "PauseGame", "ResumeGame"});
    return true;
}();

} // namespace
