/*
 * Reports the size set by setSize(), falling back per dimension to the runtime's options, or to
 * 1280 x 720 without a runtime.
 */
#include "engine/core/Screen.h"

#include "engine/core/Runtime.h"

#include <algorithm>

namespace engine {

namespace {
int g_width = 0, g_height = 0;
float g_pixelsPerPoint = 1;
}

int Screen::width() {
    if (g_width > 0) return g_width;
    if (!Runtime::exists()) return 1280;
    auto& o = Runtime::current().options();
    // Portrait swaps the configured sides: 1280 x 720 reports a width of 720.
    return o.portrait ? o.height : o.width;
}

int Screen::height() {
    if (g_height > 0) return g_height;
    if (!Runtime::exists()) return 720;
    auto& o = Runtime::current().options();
    return o.portrait ? o.width : o.height;
}

void Screen::setSize(int width, int height) {
    g_width = width;
    g_height = height;
}

float Screen::pixelsPerPoint() {
    return g_pixelsPerPoint;
}

// 0.1 becomes 0.25 and 20 becomes 8; zero, negatives and NaN give 1.
void Screen::setPixelsPerPoint(float pixels) {
    // Nothing sensible is below a quarter or above eight drawing pixels a point.
    g_pixelsPerPoint = pixels > 0 ? std::clamp(pixels, 0.25f, 8.0f) : 1.0f;
}

} // namespace engine
