#pragma once
// What a layout reads beside the rectangles: the screen area and scale of a canvas, and the colour
// a control's state gives its graphics. The full layout and the refresh read them the same way.
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Button;
class Canvas;
class Slider;

// The screen pixels a canvas covers (x, y, width, height) and its pixels per reference unit.
struct CanvasArea {
    Vec4 area;
    float scale;
};
CanvasArea areaOf(const Canvas& canvas);

// The colour a control gives the graphics on its own object, by its state.
Color tintOf(const Button* button, const Slider* slider, const GameObject& o);

} // namespace engine::ui
