#pragma once
// TrueType fonts for text labels, through SDL2_ttf (FreeType for the glyphs, HarfBuzz for shaping).
// Font names map to files: a .ttf under assets/fonts/ by that name, else the game's own Liberation
// Sans (assets/fonts/, metric-compatible with Arial), regular or bold. Sizes are in pixels.
#include "engine/ui/Text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui::fonts {

// False (with one warning in the log) when no font file could be opened; measurements then fall
// back to an estimate so layout still works.
bool available(const std::string& name, bool bold);
int lineHeight(const std::string& name, bool bold, int pixelSize);
int textWidth(const std::string& name, bool bold, int pixelSize, std::string_view utf8);
// Whether the font has a glyph for every character of the text (false when it cannot be opened).
bool hasGlyphs(const std::string& name, bool bold, std::string_view utf8);
// Splits text into lines at its line breaks and, when wrapping, between words so each line fits.
std::vector<std::string> wrap(const std::string& text, const std::string& name, bool bold, int pixelSize,
                              float maxWidth, bool wrapWords);
// Draws lines into a width x height RGBA buffer (white, coverage in alpha), aligned in the box.
void raster(const std::vector<std::string>& lines, const std::string& name, bool bold, int pixelSize,
            float lineSpacing, TextAnchor alignment, int width, int height, std::vector<uint8_t>& rgba);

} // namespace engine::ui::fonts
