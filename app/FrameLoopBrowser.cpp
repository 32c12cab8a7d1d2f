// The browser runs the game's frames: each animation frame of the page is one tick, and the
// driver's "step" is the only thing that advances a driven game. main() hands the runtime over
// and returns to the page through emscripten's unwind, so nothing on its stack is destroyed.
#include "app/FrameLoop.h"

#include "engine/automation/Driver.h"
#include "engine/core/FrameRate.h"
#include "engine/core/FrameSteps.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "engine/render/RenderSystem.h"

#include <emscripten.h>
#include <emscripten/heap.h>

#include <memory>
#include <string>

namespace app {

namespace {

struct BrowserLoop {
    engine::Runtime* rt = nullptr;
    double firstDelta = 1.0 / 60;
    double last = 0;
    long long frame = 0;
    int swapInterval = 1;
    std::string scene;
};

BrowserLoop g_loop;
engine::Runtime* g_rt = nullptr;
std::unique_ptr<engine::Driver> g_driver;

// Tells the page the game runs (so a start that failed can be shown instead), and how long the
// game's own work took in a frame, for the page's figures.
EM_JS(void, pageGameRunning, (int driven, double memoryLimit), {
    Module.gsaMemoryLimit = memoryLimit;
    if (Module.gsaGameRunning) Module.gsaGameRunning(driven);
});
EM_JS(void, pageFrameTime, (double ms), {
    if (Module.gsaFrameTime) Module.gsaFrameTime(ms);
});
EM_JS(void, pageSceneShown, (const char* name), {
    if (Module.gsaSceneShown) Module.gsaSceneShown(UTF8ToString(name));
});
EM_JS(void, pageGameEnded, (), {
    if (Module.gsaGameEnded) Module.gsaGameEnded();
});

// Tells the page when another scene is on screen (it holds a mission in landscape, and offers the
// home screen in the menu), in play and under the driver alike.
void noticeScene() {
    if (!g_rt) return;
    if (const std::string& scene = g_rt->activeScene().name(); scene != g_loop.scene) {
        g_loop.scene = scene;
        pageSceneShown(scene.c_str());
    }
}

void runFrame(void*) {
    BrowserLoop& s = g_loop;
    const double now = emscripten_get_now() / 1000.0;
    // Game time keeps to the clock on a slow phone (several ticks a frame); a tab coming back from
    // the background, which got no frames, does not fling the game forward.
    const engine::FrameSteps steps =
        s.frame == 0 ? engine::FrameSteps{1, s.firstDelta} : engine::frameSteps(now - s.last);
    s.last = now;
    const double started = emscripten_get_now();
    for (int i = 0; i < steps.count && !s.rt->quitRequested(); ++i) s.rt->tick(steps.each, i + 1 == steps.count);
    pageFrameTime(emscripten_get_now() - started);
    ++s.frame;
    noticeScene();
    if (s.rt->quitRequested()) {
        emscripten_cancel_main_loop();
        pageGameEnded();
        return;
    }
    // The frame-rate cap: every second animation frame for 30 frames a second.
    const int cap = engine::FrameRate::target();
    const int interval = cap > 0 && cap <= 30 ? 2 : 1;
    if (interval != s.swapInterval) {
        s.swapInterval = interval;
        emscripten_set_main_loop_timing(EM_TIMING_RAF, interval);
    }
}

} // namespace

void playInWindow(engine::Runtime& rt, const CommandLine& cmd) {
    g_rt = g_loop.rt = &rt;
    g_loop.firstDelta = cmd.options.frameDelta;
    pageGameRunning(0, static_cast<double>(emscripten_get_heap_max()));
    emscripten_set_main_loop_arg(runFrame, nullptr, 0, 1);
}

int drive(engine::Runtime& rt) {
    g_rt = &rt;
    g_driver = std::make_unique<engine::Driver>(rt);
    pageGameRunning(1, static_cast<double>(emscripten_get_heap_max()));
    emscripten_exit_with_live_runtime();
    return 0;
}

} // namespace app

// window.gsaDrive(line): one driver command line in, its answer line out.
extern "C" EMSCRIPTEN_KEEPALIVE const char* gsa_drive(const char* line) {
    static std::string answer;
    if (!app::g_driver) return R"json({"ok":false,"error":"the driver is not running (open the page with ?drive=1)"})json";
    answer = app::g_driver->handleLine(line ? line : "");
    app::noticeScene();
    return answer.c_str();
}

// The page going to the background (visibilitychange) and coming back: the application pausing.
extern "C" EMSCRIPTEN_KEEPALIVE void gsa_application_paused(int paused) {
    if (app::g_rt) app::g_rt->setApplicationPaused(paused != 0);
}

// The screen edges the device's notch and rounded corners cover (env(safe-area-inset-*)), in pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void gsa_safe_area(int left, int top, int right, int bottom) {
    engine::Device::setSafeAreaInsets({left, top, right, bottom});
}

// The browser gave back a lost WebGL context: shaders, meshes and textures are made again.
extern "C" EMSCRIPTEN_KEEPALIVE void gsa_graphics_restored() {
    if (!app::g_rt) return;
    if (auto* renderer = app::g_rt->system<engine::RenderSystem>()) renderer->forgetDevice();
}
