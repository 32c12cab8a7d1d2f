#pragma once
// Promotion pictures in the game's style: a feature graphic (landscape or portrait) and a launcher
// icon for a game, painted from its title and accent colour.
#include "game/promotion/ArtworkCanvas.h"

#include <string>

namespace promotion {

struct ArtTitle {
    std::string top;     // first title line, white ("GRANITE")
    std::string bottom;  // second title line, in the accent colour ("SQUAD")
    std::string tagline; // small line under the title
    std::string call;    // the invitation at the bottom of a portrait graphic
    Rgb accent;
};

// w x h; landscape when wider than tall.
ArtworkCanvas paintFeatureGraphic(int w, int h, const ArtTitle& title);
// 256 x 256 with rounded corners.
ArtworkCanvas paintIcon(const ArtTitle& title);

} // namespace promotion
