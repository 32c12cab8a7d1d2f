#include "game/promotion/FallbackArtwork.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace {

struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A canvas of RGBA pixels, rows from the top, with the few shapes the artwork needs.
class Canvas {
  public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 255) {}

    int width() const { return w_; }
    int height() const { return h_; }

    void blend(int x, int y, Rgb c, float a) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0) return;
        a = std::min(a, 1.0f);
        uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        auto ch = [a](uint8_t old, float v) {
            return static_cast<uint8_t>(std::clamp(old + (v * 255 - old) * a, 0.0f, 255.0f));
        };
        p[0] = ch(p[0], c.r);
        p[1] = ch(p[1], c.g);
        p[2] = ch(p[2], c.b);
    }

    // Granite: a vertical gradient with speckles from a fixed hash, so every run draws the same.
    void granite(Rgb top, Rgb bottom) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                uint32_t n = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
                n = (n ^ (n >> 13)) * 1274126177u;
                const float grain = static_cast<float>((n >> 8) & 0xff) / 255.0f;
                Rgb c = mix(top, bottom, static_cast<float>(y) / static_cast<float>(h_ - 1));
                const float k = 0.88f + 0.24f * grain * grain;
                blend(x, y, {c.r * k, c.g * k, c.b * k}, 1);
            }
    }

    // A band between two parallel lines y = slope * x + offset (in pixels), soft at its edges.
    void band(float slope, float offset, float thickness, Rgb c, float alpha) {
        const float norm = std::sqrt(1 + slope * slope);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float d =
                    std::abs(static_cast<float>(y) - (slope * static_cast<float>(x) + offset)) / norm;
                const float a = std::clamp(thickness / 2 - d + 0.5f, 0.0f, 1.0f);
                blend(x, y, c, a * alpha);
            }
    }

    void ring(float cx, float cy, float radius, float thickness, Rgb c) {
        forBox(cx, cy, radius + thickness, [&](int x, int y, float d) {
            blend(x, y, c, std::clamp(thickness / 2 - std::abs(d - radius) + 0.5f, 0.0f, 1.0f));
        });
    }

    void disc(float cx, float cy, float radius, Rgb c, float alpha = 1) {
        forBox(cx, cy, radius + 1, [&](int x, int y, float d) {
            blend(x, y, c, std::clamp(radius - d + 0.5f, 0.0f, 1.0f) * alpha);
        });
    }

    void rect(float x0, float y0, float x1, float y1, Rgb c, float alpha = 1) {
        for (int y = static_cast<int>(y0); y < static_cast<int>(std::ceil(y1)); ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(std::ceil(x1)); ++x)
                blend(x, y, c, alpha);
    }

    // A crosshair: two rings, four ticks and a centre dot.
    void crosshair(float cx, float cy, float r, Rgb c) {
        const float t = std::max(2.0f, r * 0.07f);
        ring(cx, cy, r, t, c);
        ring(cx, cy, r * 0.55f, t * 0.7f, c);
        rect(cx - t / 2, cy - r * 1.25f, cx + t / 2, cy - r * 0.35f, c);
        rect(cx - t / 2, cy + r * 0.35f, cx + t / 2, cy + r * 1.25f, c);
        rect(cx - r * 1.25f, cy - t / 2, cx - r * 0.35f, cy + t / 2, c);
        rect(cx + r * 0.35f, cy - t / 2, cx + r * 1.25f, cy + t / 2, c);
        disc(cx, cy, t * 0.9f, c);
    }

    // Block capitals of a 5 x 7 pixel font, each font pixel `scale` pixels square, centred on cx.
    void text(std::string_view s, float cx, float top, float scale, Rgb c) {
        const float advance = 6 * scale;
        const float width = advance * static_cast<float>(s.size()) - scale;
        float x = cx - width / 2;
        for (char ch : s) {
            const auto& g = glyph(ch);
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g[row] & (0x10 >> col))
                        rect(x + col * scale, top + row * scale, x + (col + 1) * scale,
                             top + (row + 1) * scale, c);
            x += advance;
        }
    }

    // Rounds the corners off (transparent outside), as launcher icons are.
    void roundCorners(float radius) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
                const float qx = std::max({radius - fx, fx - (static_cast<float>(w_) - radius), 0.0f});
                const float qy = std::max({radius - fy, fy - (static_cast<float>(h_) - radius), 0.0f});
                const float d = std::sqrt(qx * qx + qy * qy);
                const float a = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
                if (qx > 0 && qy > 0)
                    px_[(static_cast<size_t>(y) * w_ + x) * 4 + 3] = static_cast<uint8_t>(a * 255);
            }
    }

    engine::SpriteRef sprite(const char* name) && {
        auto texture = engine::Texture::create(w_, h_);
        texture->setPixels(w_, h_, std::move(px_));
        texture->setName(name);
        return engine::Sprite::create(texture, {0, 0, static_cast<float>(w_), static_cast<float>(h_)}, {0, 0},
                                      100);
    }

  private:
    template <class F> void forBox(float cx, float cy, float extent, F&& f) {
        for (int y = static_cast<int>(cy - extent); y <= static_cast<int>(cy + extent); ++y)
            for (int x = static_cast<int>(cx - extent); x <= static_cast<int>(cx + extent); ++x)
                f(x, y, std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy));
    }

    static const std::array<uint8_t, 7>& glyph(char c) {
        static const std::map<char, std::array<uint8_t, 7>> font = {
            {'A', {0x0e, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11}},
            {'D', {0x1e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1e}},
            {'E', {0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x1f}},
            {'G', {0x0e, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0e}},
            {'I', {0x0e, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0e}},
            {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1f}},
            {'M', {0x11, 0x1b, 0x15, 0x15, 0x11, 0x11, 0x11}},
            {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
            {'O', {0x0e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e}},
            {'P', {0x1e, 0x11, 0x11, 0x1e, 0x10, 0x10, 0x10}},
            {'Q', {0x0e, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0d}},
            {'R', {0x1e, 0x11, 0x11, 0x1e, 0x14, 0x12, 0x11}},
            {'S', {0x0f, 0x10, 0x10, 0x0e, 0x01, 0x01, 0x1e}},
            {'T', {0x1f, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
            {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e}},
            {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0a}},
            {'Y', {0x11, 0x11, 0x0a, 0x04, 0x04, 0x04, 0x04}},
            {'1', {0x04, 0x0c, 0x04, 0x04, 0x04, 0x04, 0x0e}},
            {'2', {0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f}},
            {'3', {0x1e, 0x01, 0x01, 0x0e, 0x01, 0x01, 0x1e}},
        };
        static const std::array<uint8_t, 7> blank{};
        auto it = font.find(c);
        return it == font.end() ? blank : it->second;
    }

    int w_, h_;
    std::vector<uint8_t> px_;
};

const Rgb kSlateTop{0.23f, 0.26f, 0.29f};
const Rgb kSlateBottom{0.09f, 0.10f, 0.12f};
const Rgb kOrange{0.96f, 0.55f, 0.13f};
const Rgb kWhite{0.96f, 0.96f, 0.94f};
const Rgb kSteel{0.62f, 0.67f, 0.72f};

engine::SpriteRef featureGraphic(int w, int h, const char* name) {
    Canvas c(w, h);
    c.granite(kSlateTop, kSlateBottom);
    const bool portrait = h > w;
    const float shortSide = static_cast<float>(std::min(w, h));
    // An orange band across, and a thin one beside it.
    c.band(-0.45f, static_cast<float>(h) * 0.78f, shortSide * 0.16f, kOrange, 0.85f);
    c.band(-0.45f, static_cast<float>(h) * 0.78f + shortSide * 0.16f, shortSide * 0.03f, kOrange, 0.6f);
    const float cx = static_cast<float>(w) / 2;
    const float titleScale = portrait ? shortSide / 44 : shortSide / 34;
    const float emblemR = shortSide * (portrait ? 0.24f : 0.2f);
    const float emblemY = static_cast<float>(h) * (portrait ? 0.3f : 0.3f);
    c.disc(cx, emblemY, emblemR * 1.35f, {0, 0, 0}, 0.35f);
    c.crosshair(cx, emblemY, emblemR, kWhite);
    const float titleTop = emblemY + emblemR * 1.55f;
    c.text("GRANITE", cx, titleTop, titleScale, kWhite);
    c.text("SQUAD", cx, titleTop + 9 * titleScale, titleScale, kOrange);
    c.text("MORE GAMES", cx, titleTop + 19 * titleScale, titleScale * 0.5f, kSteel);
    return std::move(c).sprite(name);
}

engine::SpriteRef icon(int slot) {
    static const Rgb accents[] = {kOrange, {0.33f, 0.72f, 0.38f}, {0.30f, 0.58f, 0.92f}};
    const Rgb accent = accents[(slot - 1) % 3];
    Canvas c(256, 256);
    c.granite(mix(kSlateTop, accent, 0.25f), kSlateBottom);
    c.band(-1, 300, 70, accent, 0.8f);
    c.crosshair(128, 104, 58, kWhite);
    c.text("GSA", 128, 182, 7, kWhite);
    const std::string_view number = slot == 1 ? "1" : slot == 2 ? "2" : "3";
    c.text(number, 226, 14, 4, accent);
    c.roundCorners(40);
    static const char* names[] = {"promotion:icon_1", "promotion:icon_2", "promotion:icon_3"};
    return std::move(c).sprite(names[(slot - 1) % 3]);
}

} // namespace

const FallbackArtwork& FallbackArtwork::get() {
    static const FallbackArtwork art = [] {
        FallbackArtwork a;
        a.featureGraphicLandscape = featureGraphic(1024, 500, "promotion:fg_l");
        a.featureGraphicPortrait = featureGraphic(500, 1024, "promotion:fg_p");
        for (int slot = 1; slot <= 3; ++slot)
            a.icons[static_cast<size_t>(slot - 1)] = icon(slot);
        return a;
    }();
    return art;
}
