#include "engine/ui/Text.h"

#include "engine/ui/Font.h"

#include <cmath>

namespace engine::ui {

// Lays out a label's lines for its rectangle: wraps, and picks the best-fit size.
void Text::layoutFor(Vec2 size, float scale) {
    Text& t = *this;
    const std::string key = t.text + '\x1f' + t.font + char('0' + t.bold) + std::to_string(t.fontSize) + ' ' +
                            std::to_string(t.resizeTextMinSize) + ' ' + std::to_string(t.resizeTextMaxSize) +
                            ' ' + char('0' + t.resizeTextForBestFit) + char('0' + t.wrap) + ' ' +
                            std::to_string(size.x) + 'x' + std::to_string(size.y) + '@' +
                            std::to_string(scale);
    if (key == t.cache.key) return;
    t.cache.key = key;
    const float maxW = size.x * scale, maxH = size.y * scale;
    auto px = [&](int s) { return std::max(1, static_cast<int>(std::lround(s * scale))); };
    auto fits = [&](int s, std::vector<std::string>& lines) {
        const int p = px(s);
        lines = fonts::wrap(t.text, t.font, t.bold, p, maxW, t.wrap);
        const float lh = fonts::lineHeight(t.font, t.bold, p) * t.lineSpacing;
        if (lh * lines.size() > maxH + 0.5f) return false;
        for (auto& l : lines)
            if (fonts::textWidth(t.font, t.bold, p, l) > maxW + 0.5f) return false;
        return true;
    };
    std::vector<std::string> lines;
    if (t.resizeTextForBestFit) {
        int lo = std::max(1, t.resizeTextMinSize), hi = std::max(lo, t.resizeTextMaxSize), best = lo;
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
        t.shownSize_ = t.fontSize;
    }
    fits(t.shownSize_, lines);
    t.lines_ = std::move(lines);
}

} // namespace engine::ui
