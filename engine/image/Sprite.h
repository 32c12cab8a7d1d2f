#pragma once
// A sprite: a rectangle of a texture (in texture pixels, origin at the bottom left) with a pivot
// (0..1 within the rectangle) and a number of texture pixels per world unit.
#include "engine/core/Math.h"
#include "engine/image/Texture.h"

#include <memory>

namespace engine {

struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class Sprite {
  public:
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, PixelRect rect, Vec2 pivot,
                                          float pixelsPerUnit = 100);
    // A sprite of a whole texture, pivot at the centre.
    static std::shared_ptr<Sprite> whole(std::shared_ptr<Texture> texture);
    // A sprite of a whole image file under assets/, or of a built-in picture ("builtin:circle",
    // "builtin:ring"); null when it cannot be read.
    static std::shared_ptr<Sprite> fromAsset(const std::string& relativePath);
    // The built-in filled circle and ring, made once and shared.
    static const std::shared_ptr<Sprite>& circle();
    static const std::shared_ptr<Sprite>& ring();

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const PixelRect& rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Texture coordinates of the rectangle's corners (u right, v down from the top row).
    Vec4 uvRect() const;
    const std::string& name() const { return name_; }

  private:
    std::shared_ptr<Texture> texture_;
    PixelRect rect_;
    Vec2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100;
    std::string name_;
};

using SpriteRef = std::shared_ptr<Sprite>;
using TextureRef = std::shared_ptr<Texture>;

} // namespace engine
