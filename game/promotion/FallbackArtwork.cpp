#include "game/promotion/FallbackArtwork.h"

#include "game/promotion/PromotionArt.h"

using promotion::ArtTitle;

const FallbackArtwork& FallbackArtwork::get() {
    static const FallbackArtwork art = [] {
        const ArtTitle own{"GRANITE", "SQUAD", "ASSAULT", "PLAY MORE GAMES", {0.96f, 0.55f, 0.13f}};
        FallbackArtwork a;
        a.featureGraphicLandscape = promotion::paintFeatureGraphic(1024, 500, own).sprite("promotion:fg_l");
        a.featureGraphicPortrait = promotion::paintFeatureGraphic(500, 1024, own).sprite("promotion:fg_p");
        // One accent per slot, so the panel's three fallbacks tell apart.
        const promotion::Rgb accents[] = {
            {0.96f, 0.55f, 0.13f}, {0.33f, 0.72f, 0.38f}, {0.30f, 0.58f, 0.92f}};
        const char* names[] = {"promotion:icon_1", "promotion:icon_2", "promotion:icon_3"};
        for (size_t i = 0; i < 3; ++i) {
            ArtTitle slot = own;
            slot.accent = accents[i];
            a.icons[i] = promotion::paintIcon(slot).sprite(names[i]);
        }
        return a;
    }();
    return art;
}
