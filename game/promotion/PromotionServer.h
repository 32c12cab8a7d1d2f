#pragma once
// The promotion server's base address as the command line gives it: "http" or "https", "://", a host
// and an optional port, nothing after (no path, no final slash).
#include <string_view>

bool isServerBase(std::string_view text);
