#include "engine/window/Window.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/window/DriverAllocations.h"

#include <SDL.h>

namespace engine {

namespace {
Window* g_window = nullptr;

// Opens the window when the game runs with a display. Runs first in every frame phase.
class WindowSystem : public System {
  public:
    explicit WindowSystem(Runtime& rt) {
        if (rt.options().headless) return;
        const auto& o = rt.options();
        int w = o.width, h = o.height;
        if (o.portrait && w > h) std::swap(w, h);
        if (!window_.open("Granite Squad Assault", w, h)) window_.close();
    }
    ~WindowSystem() override { window_.close(); }

  private:
    Window window_;
};

GSA_REGISTER_SYSTEM(WindowSystem, 0);
} // namespace

Window* Window::current() {
    return g_window;
}

bool Window::open(const std::string& title, int width, int height) {
    DriverAllocations driver;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        Log::warning("No display, running without a window: {}", SDL_GetError());
        return false;
    }
#ifdef __EMSCRIPTEN__
    // The browser's WebGL 2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Four samples a pixel smooth the edges; without them the window still opens, only jagged.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, flags);
    }
    if (!window_) {
        Log::warning("No window, running without one: {}", SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // No multisampled context here: try again with a plain one.
        SDL_DestroyWindow(window_);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, flags);
        context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
    }
    if (!window_ || !context_) {
        Log::warning("No OpenGL 3.3 context, running without a window: {}", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(1); // the buffer swap paces the frame loop to the display
    g_window = this;
    refreshSize();
    return true;
}

void Window::close() {
    DriverAllocations driver;
    if (g_window == this) g_window = nullptr;
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (context_ || window_) Screen::setSize(0, 0);
    const bool wasOpen = window_ != nullptr || context_ != nullptr;
    context_ = nullptr;
    window_ = nullptr;
    if (wasOpen || SDL_WasInit(SDL_INIT_VIDEO))
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

Window::~Window() {
    close();
}

void Window::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::toggleFullscreen() {
    if (!window_) return;
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    refreshSize();
}

void Window::refreshSize() {
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    Screen::setSize(w, h);
}

} // namespace engine
