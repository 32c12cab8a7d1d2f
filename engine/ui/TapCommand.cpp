// Automation: {"cmd":"tap","x":640,"y":360} taps a screen position (pixels, top-left origin). The tap
// goes through hit testing like a finger: a pointer goes down and up there, and "frames" frames run
// (default 1). The answer names the object the tap hit and the selected element afterwards.
#include "engine/automation/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {

namespace {

constexpr int kTapPointerId = 1000; // apart from the mouse (0) and fingers (from 1)

nlohmann::json cmdTap(Runtime& rt, const nlohmann::json& r) {
    requireMember(r, "x");
    requireMember(r, "y");
    const double xd = numberMember(r, "x", 0), yd = numberMember(r, "y", 0);
    // Far off-screen positions are mistakes; they would also lose all precision as floats.
    if (std::abs(xd) > 1e6 || std::abs(yd) > 1e6)
        throw DriverError("\"x\" and \"y\" must be screen positions");
    const float x = static_cast<float>(xd), y = static_cast<float>(yd);
    const long long frames = integerMember(r, "frames", 1, 1, 1'000'000);
    pushPointerEvent({kTapPointerId, PointerEvent::Phase::Down, Vec2(x, y), false});
    pushPointerEvent({kTapPointerId, PointerEvent::Phase::Up, Vec2(x, y), false});
    std::string hit;
    for (long long i = 0; i < frames && !rt.quitRequested(); ++i) {
        rt.tick(rt.options().frameDelta);
        if (i == 0)
            if (auto* ui = ui::UiSystem::get()) hit = ui->lastPressPath();
    }
    GameObject* sel = ui::Selection::current();
    return {{"hit", hit.empty() ? nlohmann::json(nullptr) : nlohmann::json(hit)},
            {"selected", sel ? nlohmann::json(sel->path()) : nlohmann::json(nullptr)}};
}

} // namespace

GSA_DRIVER_COMMAND("tap", cmdTap);

} // namespace engine
