// The shooter's command-line flag for a game that plays itself.
#include "engine/core/CommandFlags.h"

GSA_FLAG(engine::Flag::toggle("autoplay", "the player steers, aims and fires by itself"));
