#pragma once
// A picture element: a sprite (or plain colour) stretched over its rectangle, optionally filled only
// in part, as a bar or a ring.
#include "engine/image/ImageFields.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType { Simple = 0, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

class Image : public Graphic {
  public:
    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // The share of the rectangle drawn: 1 unless the image is filled.
    float shownFill() const { return type == ImageType::Filled ? glm::clamp(fillAmount, 0.0f, 1.0f) : 1.0f; }

    static void reflect(Reflect<Image>& r) {
        r.inherit<Graphic>()
            .field("sprite", &Image::sprite)
            .field("imageType", &Image::type) // "type" names the component in scene files
            .field("fillMethod", &Image::fillMethod)
            .field("fillOrigin", &Image::fillOrigin)
            .field("fillAmount", &Image::fillAmount)
            .field("fillClockwise", &Image::fillClockwise)
            .field("preserveAspect", &Image::preserveAspect);
    }
};

} // namespace engine::ui
