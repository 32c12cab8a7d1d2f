// The web downloads' command-line flag.
#include "engine/core/CommandFlags.h"

GSA_FLAG(engine::Flag::text("web-ca-file", "FILE", "the system's certificates",
                            "certificate authorities trusted for https downloads"));
