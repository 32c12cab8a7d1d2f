#include "app/FrameLoop.h"

#include "engine/automation/Driver.h"
#include "engine/core/FrameRate.h"

#include <chrono>
#include <iostream>
#include <thread>

namespace app {

void playInWindow(engine::Runtime& rt, const CommandLine& cmd) {
    auto last = std::chrono::steady_clock::now();
    long long frame = 0;
    while (!rt.quitRequested()) {
        auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (dt > 0.1) dt = 0.1; // a stall (window drag, breakpoint) must not fling the game forward
        if (frame == 0) dt = cmd.options.frameDelta;
        rt.tick(dt);
        ++frame;
        // A frame-rate cap chosen in the settings holds the loop below the display's rate.
        const double wait = engine::FrameRate::waitAfter(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count());
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        if (cmd.frames > 0 && frame >= cmd.frames && cmd.options.screenshotFile.empty()) break;
    }
}

int drive(engine::Runtime& rt) {
    engine::Driver driver(rt);
    return driver.run(std::cin, std::cout);
}

} // namespace app
