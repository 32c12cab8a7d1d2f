// granite-squad: the game. With a display it opens a window; with --headless (or no display) it runs
// the same scenes without one, driven by the automation driver (--drive) or playing itself.
#include "app/CommandLine.h"
#include "app/FrameLoop.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/files/Files.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"

#include <filesystem>
#include <iostream>
#include <memory>

namespace {

// A start that cannot go on: one line saying why, and a failing exit code.
int cannotStart(const std::string& why) {
    std::cerr << "granite-squad: " << why << "\n";
    return 1;
}

// The frames of a run without a window: fixed frame delta, as fast as the machine goes.
void playHeadless(engine::Runtime& rt, const app::CommandLine& cmd) {
    // At most five minutes of play; a game playing itself gets a quarter of an hour per mission.
    long long frames = 60LL * 60 * 5;
    if (cmd.options.flags.count("autoplay"))
        frames = 60LL * 60 * 15 * std::stoll(cmd.options.flag("autoplay-missions", "3"));
    if (cmd.frames > 0) frames = cmd.frames;
    for (long long i = 0; i < frames && !rt.quitRequested(); ++i)
        rt.tick(cmd.options.frameDelta);
}

} // namespace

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
    auto& options = cmd.options;
    if (!options.screenshotFile.empty() && options.headless)
        return cannotStart(
            "--screenshot needs a display to draw on (there is none, or --headless or --drive was "
            "given)");
    const std::string assets = options.assetsDir.empty() ? engine::assetsRoot() : options.assetsDir;
    if (!std::filesystem::is_directory(std::filesystem::path(assets) / "scenes"))
        return cannotStart("the assets folder \"" + assets + "\" holds no scenes/ folder");
    // The player's saved state is used only by a game played in a window; a headless run without
    // --data-dir saves into a temporary folder, so scripts and tests never touch it.
    if (!cmd.dataDirGiven && !options.headless) {
        options.dataDir = engine::playerDataFolder();
        if (options.dataDir.empty())
            return cannotStart("the player's data folder cannot be found or made; give one with --data-dir");
    }

    // The driver speaks on standard output, so the log goes only to the driver's "log" command.
    if (cmd.drive) engine::Log::setEcho(false);
    // Only the driver reads the log back; without it the lines are not kept.
    if (!cmd.drive) engine::Log::keepForDrain(false);
    // Game code that would print (a game playing itself) leaves standard output to the driver.
    if (cmd.drive) options.flags.emplace("drive", std::string(1, '1'));

    // On the heap: in the browser the page keeps running the game after main has handed it over.
    auto runtime = std::make_unique<engine::Runtime>(options);
    engine::Runtime& rt = *runtime;
    if (const auto& why = rt.prefs().folderError(); !why.empty())
        return cannotStart("the data folder cannot be used: " + why);
    if (rt.prefs().inMemory() && cmd.drive)
        std::cerr << "granite-squad: nothing will be saved: " << rt.prefs().memoryReason() << "\n";

    // Under the driver the first scene is loaded only when asked for, so a script starts clean.
    if (!cmd.drive || cmd.sceneGiven) {
        engine::LogCapture capture;
        if (!rt.sceneManager().load(options.firstScene)) {
            const std::string why = capture.lines().empty() ? "" : ": " + capture.lines().back().text;
            return cannotStart("the first scene \"" + options.firstScene + "\" does not load" + why);
        }
    }

    if (cmd.drive) return app::drive(rt);
    if (options.headless)
        playHeadless(rt, cmd);
    else
        app::playInWindow(rt, cmd);

    if (!options.screenshotFile.empty()) {
        auto* renderer = rt.system<engine::RenderSystem>();
        if (!renderer || !renderer->screenshotWritten()) {
            const std::string why = renderer && !renderer->screenshotProblem().empty()
                                        ? renderer->screenshotProblem()
                                        : "the game ended at frame " + std::to_string(rt.timeState().frame) +
                                              ", before frame " +
                                              std::to_string(std::max(1, options.screenshotFrame));
            return cannotStart("no screenshot written to " + options.screenshotFile + ": " + why);
        }
    }
    return 0;
}
