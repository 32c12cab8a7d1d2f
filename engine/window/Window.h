#pragma once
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
    // Re-reads the drawable size into Screen after a resize.
    void refreshSize();
    SDL_Window* handle() const { return window_; }

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
};

} // namespace engine
