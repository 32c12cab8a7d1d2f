// Driver command: the next frame as a PNG file, for a driven game with a window (--drive --window).
//   {"cmd":"screenshot","file":"menu.png"}  ->  {"ok":true,"file":"menu.png"}
#include "engine/automation/Driver.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"

namespace engine {

namespace {

nlohmann::json cmdScreenshot(Runtime& rt, const nlohmann::json& r) {
    const std::string file = stringMember(r, "file");
    auto* renderer = rt.system<RenderSystem>();
    if (!renderer || !Window::current())
        throw DriverError("no window to take a screenshot from (start with --drive --window on a display)");
    bool written = false;
    renderer->captureNextFrame([&](const std::vector<uint8_t>& rgba, int w, int h) {
        written = RenderSystem::writePng(rgba, w, h, file);
    });
    rt.tick(rt.options().frameDelta);
    renderer->captureNextFrame(nullptr); // a frame that drew nothing leaves no capture behind
    if (!written) throw DriverError("no screenshot written to " + file + " (see the log)");
    return {{"file", file}};
}

} // namespace

GSA_DRIVER_COMMAND("screenshot", cmdScreenshot);

} // namespace engine
