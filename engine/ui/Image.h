#pragma once
// A picture element: a sprite (or plain colour) stretched over its rectangle, optionally filled only
// in part, as a bar or a ring.
#include "engine/image/ImageFields.h"
#include "engine/ui/Graphic.h"

#include <array>

namespace engine::ui {

enum class ImageType { Simple = 0, Filled = 3 };
constexpr std::array<EnumChoice<ImageType>, 2> enumChoices(ImageType) {
    return {{{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}}};
}
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
constexpr std::array<EnumChoice<FillMethod>, 3> enumChoices(FillMethod) {
    return {{{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}}};
}

class Image : public Graphic {
  public:
    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1; // share drawn, 0 to 1
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Covers the whole rectangle keeping the sprite's shape: what sticks out is cut off equally on
    // both sides (a backdrop that suits landscape and portrait alike).
    bool envelopeAspect = false;

    // The share of the rectangle drawn: 1 unless the image is filled.
    // The part of a sprite's texture rectangle `uv` (u0, v0, u1, v1) an enveloping image shows in a
    // rectangle of `rectAspect` (width / height) when the sprite's own is `spriteAspect`.
    static Vec4 envelopeUv(Vec4 uv, float spriteAspect, float rectAspect) {
        if (spriteAspect <= 0 || rectAspect <= 0) return uv;
        if (rectAspect > spriteAspect) { // wider than the sprite: cut the top and bottom
            const float keep = spriteAspect / rectAspect, cut = (uv.w - uv.y) * (1 - keep) / 2;
            return {uv.x, uv.y + cut, uv.z, uv.w - cut};
        }
        const float keep = rectAspect / spriteAspect, cut = (uv.z - uv.x) * (1 - keep) / 2;
        return {uv.x + cut, uv.y, uv.z - cut, uv.w};
    }

    float shownFill() const { return type == ImageType::Filled ? glm::clamp(fillAmount, 0.0f, 1.0f) : 1.0f; }

    static void reflect(Reflect<Image>& r) {
        r.inherit<Graphic>()
            .field("sprite", &Image::sprite)
            .field("imageType", &Image::type) // "type" names the component in scene files
            .field("fillMethod", &Image::fillMethod)
            .field("fillOrigin", &Image::fillOrigin)
            .range(0, 3, "index")
            .field("fillAmount", &Image::fillAmount)
            .range(0, 1, "fraction")
            .field("fillClockwise", &Image::fillClockwise)
            .field("preserveAspect", &Image::preserveAspect)
            .field("envelopeAspect", &Image::envelopeAspect);
    }
};

} // namespace engine::ui
