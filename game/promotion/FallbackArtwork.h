#pragma once
// The game's own promotion artwork, drawn in code: shown where no promoted game's picture is cached,
// so the panel and the full-screen promotion never show an empty box.
#include "engine/image/Sprite.h"

#include <array>

struct FallbackArtwork {
    engine::SpriteRef featureGraphicLandscape; // 1024 x 500
    engine::SpriteRef featureGraphicPortrait;  // 500 x 1024
    std::array<engine::SpriteRef, 3> icons;    // one per slot, 256 x 256

    // Drawn once per process and shared.
    static const FallbackArtwork& get();
};
