// The touch controls' command-line flag.
#include "engine/core/CommandFlags.h"

GSA_FLAG(engine::Flag::toggle("touch-mouse", "the mouse acts as a finger on the touch controls"));
