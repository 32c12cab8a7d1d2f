// The string tables' command-line flag.
#include "engine/core/CommandFlags.h"

// Declares the text flag whose value StringTables prefers over the environment's language at
// start.
GSA_FLAG(engine::Flag::text("language", "CODE", "the system's language",
                            "the language of the game's texts (en, de, ...); one without a string table "
                            "shows English"));
