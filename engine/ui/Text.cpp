/*
 * Turns a label's text into wrapped lines, a font size and a clipped flag for its rectangle,
 * redoing the work only when an input has changed. The short overload looks up the string revision
 * and the player's text scale, and the long one checks them against the cache before measuring.
 * Sizes stay in reference units until `scale` turns them into pixels for the font functions.
 */
#include "engine/ui/Text.h"

#include "engine/text/Strings.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextScale.h"

#include <cmath>

namespace engine::ui {

// Lays out a label's lines for its rectangle: wraps, and picks the best-fit size.
void Text::layoutFor(Vec2 size, float scale) {
    layoutFor(size, scale, localized ? engine::strings::revision() : 0, textScale());
}

void Text::layoutFor(Vec2 size, float scale, unsigned allStrings, float grow) {
    Text& t = *this;
    Cache& c = t.cache;
    // Zero for an unlocalized label, so a new string revision doesn't lay it out again.
    const unsigned strings = t.localized ? allStrings : 0;
    // The numbers first (all of them, without a branch each), the words last.
    const bool sameNumbers = (c.localized == t.localized) & (c.strings == strings) & (c.textScale == grow) &
                             (c.fontSize == t.fontSize) & (c.minSize == t.resizeTextMinSize) &
                             (c.maxSize == t.resizeTextMaxSize) & (c.bold == t.bold) &
                             (c.bestFit == t.resizeTextForBestFit) & (c.wrap == t.wrap) &
                             (c.lineSpacing == t.lineSpacing) & (c.size == size) & (c.scale == scale);
    if (sameNumbers && c.text == t.text && c.font == t.font) return;
    // Every input compared above is stored here; one left out would force a new layout on each
    // call.
    c.text = t.text;
    c.localized = t.localized;
    c.strings = strings;
    c.textScale = grow;
    c.font = t.font;
    c.fontSize = t.fontSize;
    c.minSize = t.resizeTextMinSize;
    c.maxSize = t.resizeTextMaxSize;
    c.bold = t.bold;
    c.bestFit = t.resizeTextForBestFit;
    c.wrap = t.wrap;
    c.lineSpacing = t.lineSpacing;
    c.size = size;
    c.scale = scale;
    ++c.layoutVersion;
    const std::string shownText = t.localized ? engine::strings::shown(t.text) : t.text;
    const float maxW = size.x * scale, maxH = size.y * scale;
    // Size 14 at scale 1.5 measures as 21 pixels; tiny results are raised to 1.
    auto px = [&](int s) { return std::max(1, static_cast<int>(std::lround(s * scale))); };
    auto fits = [&](int s, std::vector<std::string>& lines) {
        const int p = px(s);
        lines = fonts::wrap(shownText, t.font, t.bold, p, maxW, t.wrap);
        const float lh = fonts::lineHeight(t.font, t.bold, p) * t.lineSpacing;
        if (lh * lines.size() > maxH + 0.5f) return false;
        for (auto& l : lines)
            if (fonts::textWidth(t.font, t.bold, p, l) > maxW + 0.5f) return false;
        return true;
    };
    std::vector<std::string> lines;
    if (t.resizeTextForBestFit) {
        const int largest = static_cast<int>(std::lround(t.resizeTextMaxSize * grow));
        // Binary search, assuming smaller sizes fit whenever a larger one does: from 10 to 40 it
        // tries 25, then 33 or 17. If nothing fits, the minimum stays.
        int lo = std::max(1, t.resizeTextMinSize), hi = std::max(lo, largest), best = lo;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (fits(mid, lines)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        t.shownSize_ = best;
    } else {
        // Larger by the player's text size, but no larger than fits: never below its own size.
        t.shownSize_ = t.fontSize;
        // Size 20 grown by 1.3 tries 26 down to 21.
        for (int s = static_cast<int>(std::lround(t.fontSize * grow)); s > t.fontSize; --s)
            if (fits(s, lines)) {
                t.shownSize_ = s;
                break;
            }
    }
    // Wraps again because `lines` holds the last size tried, which may not be the chosen one.
    t.clipped_ = !fits(t.shownSize_, lines);
    t.lines_ = std::move(lines);
}

} // namespace engine::ui
