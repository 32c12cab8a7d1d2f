#pragma once
// The game's command line.
#include "engine/core/Runtime.h"

#include <string>

namespace app {

struct CommandLine {
    engine::RuntimeOptions options;
    bool drive = false;
    bool help = false;
    bool sceneGiven = false; // --scene was passed
    long long frames = 0;    // run this many frames then stop (0: until quit)
    std::string error;
};

CommandLine parseCommandLine(int argc, char** argv);
std::string usage();

} // namespace app
