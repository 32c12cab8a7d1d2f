#pragma once
// What a layout reads beside the rectangles: the screen area and scale of a canvas, the colour a
// control's state gives its graphics, the parts of an object it draws and obeys. The full layout
// and the refresh read them the same way.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// The screen pixels a canvas covers (x, y, width, height) and its pixels per reference unit.
struct CanvasArea {
    Vec4 area;
    float scale;
};
CanvasArea areaOf(const Canvas& canvas);

// The colour a control gives the graphics on its own object, by its state.
Color tintOf(const Button* button, const Slider* slider, const GameObject& o);
// The same, for a caller that read once which object shows the keyboard focus (null: none does).
inline Color tintOf(const Button* button, const Slider* slider, const GameObject& o, const GameObject* focused) {
    if (button)
        return !button->interactable ? button->disabledColor
               : button->held()      ? button->pressedColor
               : focused == &o       ? button->selectedColor
                                     : button->normalColor;
    if (slider && !slider->interactable) return Color{0.78f, 0.78f, 0.78f, 0.5f};
    return Color{1, 1, 1, 1};
}
// The object that shows the keyboard focus, or null.
const GameObject* focusedObject();

// What an object's components give its layout, in one pass: each enabled graphic (with the text it
// is, if one) goes to `graphic`, each canvas group to `group`; the first button and slider and
// whether an enabled mask clips come back in `parts`.
struct LayoutParts {
    Button* button = nullptr;
    Slider* slider = nullptr;
    bool mask = false;
};
template <class OnGraphic, class OnGroup>
LayoutParts readLayoutParts(const GameObject& o, OnGraphic&& graphic, OnGroup&& group) {
    LayoutParts parts;
    for (auto& c : o.components()) {
        Component* comp = c.get();
        if (auto* g = comp->as<Graphic>()) {
            if (g->enabled()) graphic(g, comp->as<Text>());
        } else if (comp->as<RectTransform>()) {
            continue;
        } else if (auto* b = comp->as<Button>()) {
            if (!parts.button) parts.button = b;
        } else if (auto* s = comp->as<Slider>()) {
            if (!parts.slider) parts.slider = s;
        } else if (auto* m = comp->as<RectMask2D>()) {
            parts.mask = parts.mask || m->enabled();
        } else if (auto* cg = comp->as<CanvasGroup>()) {
            group(cg);
        }
    }
    return parts;
}

} // namespace engine::ui
