// Draws every shown canvas through the renderer's screen quads, bottom first as the interface system
// ordered them: each image, button skin and text one quad, tinted by its control's state and cut to
// its masks. Texts are drawn into a texture of their own at screen resolution, again only when their
// layout or size changed.
#include "engine/render/ScreenQuads.h"
#include "engine/ui/ButtonSkin.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// An image shows its sprite (whole, or keeping or enveloping the sprite's shape) and its fill.
void placeImage(const Image& img, ScreenQuad& q) {
    if (const Sprite* sprite = img.sprite.get()) {
        q.texture = sprite->texture().get();
        q.uv = sprite->uvRect();
        const PixelRect& sr = sprite->rect();
        if (img.envelopeAspect && sr.height > 0 && q.height > 0)
            q.uv = Image::envelopeUv(q.uv, sr.width / sr.height, q.width / q.height);
        else if (img.preserveAspect && sr.height > 0 && q.height > 0) {
            const float sa = sr.width / sr.height;
            if (q.width / q.height > sa) {
                const float nw = q.height * sa;
                q.x += (q.width - nw) / 2;
                q.width = nw;
            } else {
                const float nh = q.width / sa;
                q.y += (q.height - nh) / 2;
                q.height = nh;
            }
        }
    }
    if (img.type == ImageType::Filled)
        q.fill = {float(img.fillMethod), img.shownFill(), float(img.fillOrigin), img.fillClockwise ? 1.0f : 0.0f};
}

// A skin's picture reaches its margin beyond the rectangle; without one it draws nothing.
bool placeSkin(const ButtonSkin& skin, ScreenQuad& q) {
    if (!skin.sprite) return false;
    q.texture = skin.sprite->texture().get();
    q.uv = skin.sprite->uvRect();
    q.x -= skin.margin.x;
    q.y -= skin.margin.y;
    q.width += 2 * skin.margin.x;
    q.height += 2 * skin.margin.y;
    return true;
}

// A text's lines drawn into its own texture for the canvas's scale; an empty text draws nothing.
bool placeText(Text& text, float scale, ScreenQuad& q) {
    if (text.text.empty() || text.lines().empty()) return false;
    // Text is drawn at screen resolution; a label larger than any screen is cut at the limit.
    constexpr int kMaxTextPixels = 4096;
    const int pw = std::clamp(int(std::ceil(q.width * scale)), 1, kMaxTextPixels);
    const int ph = std::clamp(int(std::ceil(q.height * scale)), 1, kMaxTextPixels);
    const int px = std::max(1, int(std::lround(text.shownSize() * scale)));
    auto& cache = text.cache;
    const int align = static_cast<int>(text.alignment);
    if (!cache.texture || cache.rasterVersion != cache.layoutVersion || cache.rasterWidth != pw ||
        cache.rasterHeight != ph || cache.rasterPixels != px || cache.rasterAlignment != align) {
        std::vector<uint8_t> rgba;
        fonts::raster(text.lines(), text.font, text.bold, px, text.lineSpacing, text.alignment, pw, ph, rgba);
        if (!cache.texture) cache.texture = Texture::create(pw, ph);
        cache.texture->setPixels(pw, ph, std::move(rgba));
        cache.rasterVersion = cache.layoutVersion;
        cache.rasterWidth = pw;
        cache.rasterHeight = ph;
        cache.rasterPixels = px;
        cache.rasterAlignment = align;
    }
    q.texture = cache.texture.get();
    return true;
}

void drawCanvases(ScreenQuads& out) {
    auto* ui = UiSystem::get();
    if (!ui) return; // laid out in this frame's afterUpdate
    for (const auto& item : ui->items()) {
        Graphic* gr = item.graphic;
        if (!gr->isActiveAndEnabled()) continue;
        const Color c{gr->color.r * item.tint.r, gr->color.g * item.tint.g, gr->color.b * item.tint.b,
                      gr->color.a * item.tint.a};
        if (c.a <= 0) continue;
        const Rect r = item.rect->rect();
        ScreenQuad q{Texture::white().get(), &item.rect->worldMatrix, r.x, r.y, r.width, r.height,
                     Vec4{0, 0, 1, 1}, c, Vec4{-1, 1, 0, 1}, item.clip};
        if (auto* img = gr->as<Image>())
            placeImage(*img, q);
        else if (auto* skin = gr->as<ButtonSkin>()) {
            if (!placeSkin(*skin, q)) continue;
        } else if (auto* text = gr->as<Text>()) {
            if (!placeText(*text, item.canvas->scaleFactor(), q)) continue;
        } else {
            continue;
        }
        out.add(q);
    }
}

const ScreenPainting painting(drawCanvases);

} // namespace

} // namespace engine::ui
