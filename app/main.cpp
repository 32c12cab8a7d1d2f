// granite-squad: the game. With a display it opens a window; with --headless (or no display) it runs
// the same scenes without one, driven by the automation driver (--drive) or playing itself.
#include "app/CommandLine.h"

#include "engine/automation/Driver.h"
#include "engine/core/FrameRate.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"

#include <chrono>
#include <iostream>
#include <thread>

int main(int argc, char** argv) {
    app::CommandLine cmd = app::parseCommandLine(argc, argv);
    if (!cmd.error.empty()) {
        std::cerr << "granite-squad: " << cmd.error << "\n";
        return 2;
    }
    if (cmd.help) {
        std::cout << app::usage();
        return 0;
    }
    if (cmd.version) {
        std::cout << app::versionText();
        return 0;
    }
    // The driver speaks on standard output, so the log goes only to the driver's "log" command.
    if (cmd.drive) engine::Log::setEcho(false);

    engine::Runtime rt(cmd.options);
    // Under the driver the first scene is loaded only when asked for, so a script starts clean.
    if (!cmd.drive || cmd.sceneGiven) rt.sceneManager().load(cmd.options.firstScene);

    if (cmd.drive) {
        engine::Driver driver(rt);
        return driver.run(std::cin, std::cout);
    }

    if (cmd.options.headless) {
        // Headless play: fixed frame delta, as fast as the machine goes.
        const long long frames = cmd.frames > 0 ? cmd.frames : 60LL * 60 * 5; // at most five minutes of play
        for (long long i = 0; i < frames && !rt.quitRequested(); ++i)
            rt.tick(cmd.options.frameDelta);
        return 0;
    }

    // Windowed play: real frame times; the renderer's buffer swap paces the loop to the display.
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
    return 0;
}
