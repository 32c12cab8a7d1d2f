#pragma once
// The screen: the window's drawable, or the configured size when headless, in pixels.
namespace engine {

class Screen {
  public:
    static int width();
    static int height();
    // The window sets its drawable size; 0 x 0 goes back to the configured size.
    static void setSize(int width, int height);
};

} // namespace engine
