#pragma once
// A picture drawn over its object's own graphic and beneath its children, reaching `margin`
// reference units beyond the rectangle on every side: dresses a button whose own picture element
// must stay plain (no sprite, the default colour) in the look of the menus' buttons. It is tinted
// with the button's state like the object's other graphics and takes no taps; the button, its
// picture element and its label are left exactly as they are.
#include "engine/image/ImageFields.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class ButtonSkin : public Graphic {
  public:
    ButtonSkin() { raycastTarget = false; }
    SpriteRef sprite;
    Vec2 margin{0, 0};

    static void reflect(Reflect<ButtonSkin>& r) {
        r.inherit<Graphic>()
            .field("sprite", &ButtonSkin::sprite)
            .field("margin", &ButtonSkin::margin)
            .range(-1000, 1000, "px");
    }
};

} // namespace engine::ui
