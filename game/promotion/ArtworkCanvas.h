#pragma once
// A small painter for the promotion's artwork: RGBA pixels (rows from the top) with the shapes and
// the lettering that the game's own promotion pictures are made of.
#include "engine/image/Sprite.h"
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace promotion {

struct Rgb {
    float r, g, b;
};

inline Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

class ArtworkCanvas {
  public:
    ArtworkCanvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 255) {}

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

    // A line of bold sans-serif text `pixelSize` pixels tall, centred on cx below `top`.
    void text(const std::string& line, float cx, float top, int pixelSize, Rgb c) {
        const int w = engine::ui::fonts::textWidth("Arial.ttf", true, pixelSize, line) + 4;
        const int h = engine::ui::fonts::lineHeight("Arial.ttf", true, pixelSize) + 2;
        std::vector<uint8_t> glyphs(static_cast<size_t>(w) * h * 4, 0);
        engine::ui::fonts::raster({line}, "Arial.ttf", true, pixelSize, 1,
                                  engine::ui::TextAnchor::MiddleCenter, w, h, glyphs);
        const int x0 = static_cast<int>(cx) - w / 2, y0 = static_cast<int>(top);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                blend(x0 + x, y0 + y, c, glyphs[(static_cast<size_t>(y) * w + x) * 4 + 3] / 255.0f);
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

    // The pixels, rows from the top (the canvas is left empty).
    std::vector<uint8_t> pixels() && { return std::move(px_); }
    // The pixels as a texture (the canvas is left empty).
    engine::TextureRef texture(const char* name) && {
        auto texture = engine::Texture::create(w_, h_);
        texture->setPixels(w_, h_, std::move(px_));
        texture->setName(name);
        return texture;
    }
    // A sprite of the whole picture with its pivot at the bottom-left corner, 100 pixels per unit.
    engine::SpriteRef sprite(const char* name) && {
        const float w = static_cast<float>(w_), h = static_cast<float>(h_);
        return engine::Sprite::create(std::move(*this).texture(name), {0, 0, w, h}, {0, 0}, 100);
    }

  private:
    template <class F> void forBox(float cx, float cy, float extent, F&& f) {
        for (int y = static_cast<int>(cy - extent); y <= static_cast<int>(cy + extent); ++y)
            for (int x = static_cast<int>(cx - extent); x <= static_cast<int>(cx + extent); ++x)
                f(x, y, std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy));
    }

    int w_, h_;
    std::vector<uint8_t> px_;
};

} // namespace promotion
