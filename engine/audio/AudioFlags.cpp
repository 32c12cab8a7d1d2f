// The audio device's command-line flag.
#include "engine/core/CommandFlags.h"

// Registers a flag named audio that accepts on or off and defaults to on.
GSA_FLAG(
    engine::Flag::choice("audio", {"on", "off"}, "on",
                         "sound through the audio device; off keeps a windowed run silent (headless runs "
                         "always are)"));
