/*
 * Paints the promotion pictures in code, from a title and its accent colour. Both painters work
 * from back to front on one canvas: granite first, then the bands, then the emblem, then any
 * lettering. The feature graphic scales with the size asked for, while the icon uses fixed pixel
 * positions.
 */
#include "game/promotion/PromotionArt.h"

namespace promotion {

namespace {
const Rgb kSlateTop{0.23f, 0.26f, 0.29f};
const Rgb kSlateBottom{0.09f, 0.10f, 0.12f};
const Rgb kWhite{0.96f, 0.96f, 0.94f};
const Rgb kSteel{0.62f, 0.67f, 0.72f};
// Title lettering with a drop shadow, so it reads over the band of its own colour.
void titleLine(ArtworkCanvas& c, const std::string& line, float cx, float top, int size, Rgb colour) {
    // The shadow moves by a twentieth of the letter size but at least 2: size 100 gives 5, size 30
    // would give 1.5 and gets 2.
    const float offset = std::max(2.0f, static_cast<float>(size) * 0.05f);
    c.text(line, cx + offset, top + offset, size, {0.02f, 0.02f, 0.03f});
    // Drawn after the shadow so that the coloured letters cover it.
    c.text(line, cx, top, size, colour);
}

} // namespace

// A square counts as portrait, because only w > h takes the landscape branch.
ArtworkCanvas paintFeatureGraphic(int w, int h, const ArtTitle& title) {
    ArtworkCanvas c(w, h);
    c.granite(kSlateTop, kSlateBottom);
    const Rgb accent = title.accent;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    if (w > h) {
        // Emblem on the left, the title on the right, a band in the accent colour behind both.
        c.band(-0.35f, fh * 0.95f, fh * 0.22f, accent, 0.85f);
        c.band(-0.35f, fh * 0.95f + fh * 0.2f, fh * 0.04f, accent, 0.6f);
        c.disc(fw * 0.22f, fh * 0.5f, fh * 0.36f, {0, 0, 0}, 0.35f);
        c.crosshair(fw * 0.22f, fh * 0.5f, fh * 0.26f, kWhite);
        // Landscape sizes follow the height: at 500 high the letters are 110, with the two lines
        // starting at 70 and 200.
        titleLine(c, title.top, fw * 0.64f, fh * 0.14f, static_cast<int>(fh * 0.22f), kWhite);
        titleLine(c, title.bottom, fw * 0.64f, fh * 0.4f, static_cast<int>(fh * 0.22f), accent);
        c.text(title.tagline + "  \u00b7  " + title.call, fw * 0.64f, fh * 0.7f,
               static_cast<int>(fh * 0.068f), kSteel);
    } else {
        c.band(-1.2f, fh * 0.95f, fw * 0.3f, accent, 0.85f);
        c.band(-1.2f, fh * 0.95f + fw * 0.3f, fw * 0.05f, accent, 0.6f);
        c.disc(fw * 0.5f, fh * 0.26f, fw * 0.36f, {0, 0, 0}, 0.35f);
        c.crosshair(fw * 0.5f, fh * 0.26f, fw * 0.26f, kWhite);
        // Portrait letter sizes follow the width, the scarcer side, so a 1080 wide picture gets
        // 205 whatever its height.
        titleLine(c, title.top, fw * 0.5f, fh * 0.5f, static_cast<int>(fw * 0.19f), kWhite);
        titleLine(c, title.bottom, fw * 0.5f, fh * 0.61f, static_cast<int>(fw * 0.19f), accent);
        c.text(title.tagline, fw * 0.5f, fh * 0.73f, static_cast<int>(fw * 0.08f), kSteel);
        c.text(title.call, fw * 0.5f, fh * 0.86f, static_cast<int>(fw * 0.068f), kWhite);
    }
    return c;
}

ArtworkCanvas paintIcon(const ArtTitle& title) {
    ArtworkCanvas c(256, 256);
    c.granite(mix(kSlateTop, title.accent, 0.25f), kSlateBottom);
    c.band(-1, 330, 80, title.accent, 0.8f);
    c.crosshair(128, 112, 66, kWhite);
    // Comes last so that it acts on everything painted before it.
    c.roundCorners(40);
    return c;
}

} // namespace promotion
