// Automation: {"cmd":"app","focus":false} and {"cmd":"app","paused":true} emulate the window losing
// the focus and the application going to the background (and back). Going away, the focus goes
// first; coming back, the application resumes first, as a phone reports it.
#include "engine/automation/Driver.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

using nlohmann::json;

std::optional<bool> flagMember(const json& r, const char* name) {
    if (!r.contains(name)) return std::nullopt;
    if (!r[name].is_boolean()) throw DriverError(std::string(name) + " must be true or false");
    return r[name].get<bool>();
}

json cmdApp(Runtime& rt, const json& r) {
    const auto focus = flagMember(r, "focus");
    const auto paused = flagMember(r, "paused");
    const bool goingAway = (focus && !*focus) || (paused && *paused);
    if (goingAway) {
        if (focus) rt.setApplicationFocus(*focus);
        if (paused) rt.setApplicationPaused(*paused);
    } else {
        if (paused) rt.setApplicationPaused(*paused);
        if (focus) rt.setApplicationFocus(*focus);
    }
    return {{"focus", rt.applicationHasFocus()}, {"paused", rt.applicationPaused()}};
}

} // namespace

GSA_DRIVER_COMMAND("app", cmdApp);

} // namespace engine
