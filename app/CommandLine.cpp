#include "app/CommandLine.h"

#include <cstdlib>
#include <string_view>

namespace app {

std::string usage() {
    return "usage: granite-squad [options]\n"
           "  --headless            run without a window (also when there is no display)\n"
           "  --drive               read automation commands from standard input (see docs/automation.md)\n"
           "  --autoplay            the game plays itself\n"
           "  --data-dir DIR        folder for saved state (default: the platform's preference folder)\n"
           "  --assets-dir DIR      folder holding scenes/ and assets/\n"
           "  --scene NAME          first scene (default: Splash)\n"
           "  --seed N              seed the random source\n"
           "  --frame-delta S       fixed frame delta of headless runs (default 1/60)\n"
           "  --frames N            stop after N frames\n"
           "  --screenshot FILE     write a PNG of frame --frames N and quit\n"
           "  --portrait            portrait window\n"
           "  --NAME VALUE          any other setting, read by the subsystem that owns it\n";
}

CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine cmd;
    auto& o = cmd.options;
    const bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    o.headless = noDisplay;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (!arg.starts_with("--")) {
            cmd.error = "unexpected argument \"" + std::string(arg) + "\"";
            return cmd;
        }
        std::string name(arg.substr(2));
        std::string value;
        bool hasValue = false;
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        auto takeValue = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= argc) {
                cmd.error = "--" + name + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        try {
            if (name == "headless")
                o.headless = true;
            else if (name == "drive")
                cmd.drive = true;
            else if (name == "help")
                cmd.help = true;
            else if (name == "portrait")
                o.portrait = true;
            else if (name == "autoplay")
                o.flags["autoplay"] = "1";
            else if (name == "data-dir") {
                if (!takeValue()) return cmd;
                o.dataDir = value;
            } else if (name == "assets-dir") {
                if (!takeValue()) return cmd;
                o.assetsDir = value;
            } else if (name == "scene") {
                if (!takeValue()) return cmd;
                o.firstScene = value;
                cmd.sceneGiven = true;
            } else if (name == "seed") {
                if (!takeValue()) return cmd;
                o.seed = std::stoull(value);
            } else if (name == "frame-delta") {
                if (!takeValue()) return cmd;
                o.frameDelta = std::stod(value);
            } else if (name == "frames") {
                if (!takeValue()) return cmd;
                cmd.frames = std::stoll(value);
            } else if (name == "screenshot") {
                if (!takeValue()) return cmd;
                o.screenshotFile = value;
            } else {
                // A flag followed by a value that is not itself a flag takes it; otherwise it is "1".
                if (!hasValue) {
                    if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--"))
                        value = argv[++i];
                    else
                        value = "1";
                }
                o.flags[name] = value;
            }
        } catch (const std::exception&) {
            cmd.error = "bad value \"" + value + "\" for --" + name;
            return cmd;
        }
    }
    if (o.frameDelta <= 0 || o.frameDelta > 1) cmd.error = "--frame-delta must be in (0, 1]";
    o.screenshotFrame = static_cast<int>(cmd.frames);
    if (cmd.drive) o.headless = true;
    return cmd;
}

} // namespace app
