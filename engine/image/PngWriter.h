#pragma once
// Writes PNG files from RGBA pixels: the game's generated pictures and screenshots.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Rows from the top, 4 bytes a pixel (R, G, B, A). False (with the reason) when it can't be written.
bool writePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error = nullptr);

} // namespace engine
