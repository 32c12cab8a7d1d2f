#pragma once
#include "engine/core/Math.h"
// The game window with its OpenGL 3.3 core context. It exists only when the game runs with a display
// (not headless); everything else in the engine works without it.
#include <string>

struct SDL_Window;

namespace engine {

class Window {
  public:
    // The open window, or null when headless.
    static Window* current();

    // Opens a resizable window of width x height pixels; false (with a log line) when no window or
    // context can be made.
    bool open(const std::string& title, int width, int height);
    void close();
    ~Window();

    void swap();
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    // Re-reads the drawable size into Screen after a resize, and remembers the window's size.
    void refreshSize();
    // Drawable pixels per window coordinate on each axis (above 1 on a high-density display), which
    // mouse positions are scaled by so clicks land where things are drawn.
    Vec2 pointerScale() const { return pointerScale_; }
    static Vec2 pointerScaleFor(int windowW, int windowH, int drawableW, int drawableH);
    // Drawing pixels per point (Screen::pixelsPerPoint) from the drawable's pixels per window
    // coordinate and the display's dots per inch (0: unknown). A system that scales windows itself
    // (the browser's device pixel ratio, a high-density desktop) gives the ratio; otherwise the
    // display's density against the 96 dots per inch a point is drawn at.
    static float pixelsPerPointFor(float pixelsPerCoordinate, float displayDpi);
    SDL_Window* handle() const { return window_; }

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    int windowedW_ = 0, windowedH_ = 0; // the last size in a window, brought back on leaving full screen
    Vec2 pointerScale_{1, 1};
};

} // namespace engine
