#pragma once
// Writes RGBA pixels (rows from the top) as a PNG file; false with a warning in the log on failure.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

bool writePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba);

} // namespace engine
