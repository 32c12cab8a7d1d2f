#pragma once
// The screen: the window's drawable, or the configured size when headless, in pixels.
namespace engine {

class Screen {
  public:
    static int width();
    static int height();
    // The window sets its drawable size; 0 x 0 goes back to the configured size.
    static void setSize(int width, int height);
    // Drawing pixels per point, a point being one CSS pixel: 1/96 inch on a desktop display, and
    // what a phone's browser calls a pixel (its device pixel ratio in drawing pixels). Lengths a
    // finger travels are measured in points, so a drag turns as far on any screen density. 1 when
    // headless or unknown; the window sets it from its display.
    static float pixelsPerPoint();
    static void setPixelsPerPoint(float pixels);
};

} // namespace engine
