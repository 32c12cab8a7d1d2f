#pragma once
// The game's command line: its own flags and every flag a subsystem declared (engine::Flag).
#include "engine/core/Runtime.h"

#include <string>

namespace app {

struct CommandLine {
    engine::RuntimeOptions options;
    bool drive = false;
    bool window = false; // --window: a driven game that draws (where there is a display)
    bool help = false;
    bool version = false;
    bool sceneGiven = false;   // --scene was passed
    bool dataDirGiven = false; // --data-dir was passed
    long long frames = 0;      // run this many frames then stop (0: until quit)
    std::string error;         // one line naming the flag at fault; empty when the line was good
};

CommandLine parseCommandLine(int argc, char** argv);
// Every flag with its value, default and help.
std::string usage();
std::string versionText();

} // namespace app
