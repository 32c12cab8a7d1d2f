#include "engine/image/Sprite.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace engine {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, PixelRect rect, Vec2 pivot,
                                       float pixelsPerUnit) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return s;
}

std::shared_ptr<Sprite> Sprite::whole(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    const PixelRect r{0, 0, float(texture->width()), float(texture->height())};
    return create(std::move(texture), r, {0.5f, 0.5f});
}

namespace {
// Built-in pictures drawn in code: "builtin:circle" (a soft-edged disc), "builtin:ring",
// "builtin:shadow" (a blob that fades from its centre out, laid on the ground under things) and
// "builtin:triangle" (pointing up, its base along the bottom edge: arrows and pointers).
std::shared_ptr<Texture> builtin(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Texture>> made;
    if (auto it = made.find(name); it != made.end()) return it->second;
    const bool ring = name == "builtin:ring";
    const bool shadow = name == "builtin:shadow";
    const bool triangle = name == "builtin:triangle";
    if (!ring && !shadow && !triangle && name != "builtin:circle") return nullptr;
    constexpr int n = 128;
    std::vector<uint8_t> px(n * n * 4, 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float r = std::hypot(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f) / (n / 2.0f);
            float a = std::clamp((1 - r) * n / 2, 0.0f, 1.0f);
            if (ring) a = std::min(a, std::clamp((r - 0.72f) * n / 2, 0.0f, 1.0f));
            if (shadow) a = std::pow(std::clamp(1 - r, 0.0f, 1.0f), 1.6f);
            if (triangle) {
                // Inside both slanted sides (half the width at the bottom row, none at the top),
                // with a pixel of soft edge.
                const float half = (y + 0.5f) / 2, off = std::abs(x + 0.5f - n / 2.0f);
                a = std::clamp(half - off + 0.5f, 0.0f, 1.0f);
            }
            px[(y * n + x) * 4 + 3] = static_cast<uint8_t>(a * 255);
        }
    auto t = Texture::create(n, n);
    t->setPixels(n, n, std::move(px));
    t->setName(name);
    made[name] = t;
    return t;
}
} // namespace

const std::shared_ptr<Sprite>& Sprite::circle() {
    static const std::shared_ptr<Sprite> s = fromAsset("builtin:circle");
    return s;
}

const std::shared_ptr<Sprite>& Sprite::ring() {
    static const std::shared_ptr<Sprite> s = fromAsset("builtin:ring");
    return s;
}

std::shared_ptr<Sprite> Sprite::fromAsset(const std::string& relativePath) {
    auto tex =
        relativePath.starts_with("builtin:") ? builtin(relativePath) : Texture::fromAsset(relativePath);
    auto s = whole(std::move(tex));
    if (s) s->name_ = relativePath;
    return s;
}

Vec4 Sprite::uvRect() const {
    const float w = float(texture_->width()), h = float(texture_->height());
    // The rectangle counts rows from the bottom; pixels are stored from the top.
    const float u0 = rect_.x / w, u1 = (rect_.x + rect_.width) / w;
    const float v0 = 1 - (rect_.y + rect_.height) / h, v1 = 1 - rect_.y / h;
    return {u0, v0, u1, v1};
}

} // namespace engine
