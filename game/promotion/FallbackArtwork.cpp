#include "game/promotion/FallbackArtwork.h"

#include "game/promotion/PromotionArt.h"

#include <functional>

using promotion::ArtTitle;

namespace {
// A sprite of the whole picture (pivot bottom-left, 100 pixels per unit) painted when its pixels are
// first needed: a start that never shows the promotion never paints it.
engine::SpriteRef painted(int w, int h, const char* name, std::function<promotion::ArtworkCanvas()> paint) {
    auto texture = engine::Texture::deferred(w, h, [paint = std::move(paint)] { return paint().pixels(); });
    texture->setName(name);
    return engine::Sprite::create(std::move(texture), {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0, 0},
                                  100);
}
} // namespace

const FallbackArtwork& FallbackArtwork::get() {
    static const FallbackArtwork art = [] {
        const ArtTitle own{"GRANITE", "SQUAD", "ASSAULT", "PLAY MORE GAMES", {0.96f, 0.55f, 0.13f}};
        FallbackArtwork a;
        a.featureGraphicLandscape =
            painted(1024, 500, "promotion:fg_l", [own] { return promotion::paintFeatureGraphic(1024, 500, own); });
        a.featureGraphicPortrait =
            painted(500, 1024, "promotion:fg_p", [own] { return promotion::paintFeatureGraphic(500, 1024, own); });
        // One accent per slot, so the panel's three fallbacks tell apart.
        const promotion::Rgb accents[] = {
            {0.96f, 0.55f, 0.13f}, {0.33f, 0.72f, 0.38f}, {0.30f, 0.58f, 0.92f}};
        const char* names[] = {"promotion:icon_1", "promotion:icon_2", "promotion:icon_3"};
        for (size_t i = 0; i < 3; ++i) {
            ArtTitle slot = own;
            slot.accent = accents[i];
            a.icons[i] = painted(256, 256, names[i], [slot] { return promotion::paintIcon(slot); });
        }
        return a;
    }();
    return art;
}
