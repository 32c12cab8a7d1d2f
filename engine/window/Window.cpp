#include "engine/window/Window.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/files/Files.h"
#include "engine/image/Texture.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Assets.h"
#include "engine/window/DriverAllocations.h"

#include <SDL.h>

namespace engine {

namespace {
Window* g_window = nullptr;
constexpr const char* kWidthKey = "WindowWidth";
constexpr const char* kHeightKey = "WindowHeight";
constexpr const char* kFullscreenKey = "WindowFullscreen";
constexpr int kMinSide = 200, kMaxSide = 16384;

// SDL's community controller mappings (gamecontrollerdb.txt) when the player or the game has the
// file: the player's data folder first, then the game's settings. SDL_GAMECONTROLLERCONFIG in the
// environment is read by SDL itself.
void loadControllerMappings() {
    for (const std::string& file : {Files::persistentDataPath() + "/gamecontrollerdb.txt",
                                    assetPath("settings/gamecontrollerdb.txt")}) {
        if (!Files::isFile(file)) continue;
        const int added = SDL_GameControllerAddMappingsFromFile(file.c_str());
        if (added < 0)
            Log::warning("Controller mappings in {} not read: {}", file, SDL_GetError());
        else
            Log::info("{} controller mappings read from {}", added, file);
    }
}

// The game's icon from its pictures (painted at build time); none when it is missing.
void setIcon() {
    if (!Files::isFile(assetPath("pictures/icon.png"))) return;
    const auto t = Texture::fromAsset("pictures/icon.png");
    if (!t) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(t->pixels().data()), t->width(),
                                                        t->height(), 32, t->width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    if (Window* w = Window::current()) SDL_SetWindowIcon(w->handle(), s);
    SDL_FreeSurface(s);
}

// Opens the window when the game runs with a display. Runs first in every frame phase.
class WindowSystem : public System {
  public:
    explicit WindowSystem(Runtime& rt) {
        if (rt.options().headless) return;
        const auto& o = rt.options();
        int w = o.width, h = o.height;
        if (o.portrait && w > h) std::swap(w, h);
        // The size and full-screen state the player left the window in, when it was of the same
        // orientation as this start asks for.
        const int sw = Prefs::GetInt(kWidthKey, 0), sh = Prefs::GetInt(kHeightKey, 0);
        if (sw >= kMinSide && sh >= kMinSide && sw <= kMaxSide && sh <= kMaxSide && (sw > sh) == (w > h)) {
            w = sw;
            h = sh;
        }
        if (!window_.open("Granite Squad Assault", w, h)) {
            window_.close();
            return;
        }
        setIcon();
        if (Prefs::GetInt(kFullscreenKey, 0) != 0) window_.toggleFullscreen();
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
    loadControllerMappings();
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
    if (context_ || window_) {
        Screen::setSize(0, 0);
        Screen::setPixelsPerPoint(1);
    }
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
    // Back in a window, the size of before, not the display's: not every window manager (nor
    // none at all) gives it back by itself.
    if (!fullscreen_ && windowedW_ > 0 && windowedH_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
    Prefs::SetInt(kFullscreenKey, fullscreen_ ? 1 : 0);
    refreshSize();
}

Vec2 Window::pointerScaleFor(int windowW, int windowH, int drawableW, int drawableH) {
    if (windowW <= 0 || windowH <= 0 || drawableW <= 0 || drawableH <= 0) return {1, 1};
    return {static_cast<float>(drawableW) / windowW, static_cast<float>(drawableH) / windowH};
}

float Window::pixelsPerPointFor(float pixelsPerCoordinate, float displayDpi) {
    if (pixelsPerCoordinate > 1.01f) return pixelsPerCoordinate;
    // Densities outside what displays have are a driver's guess, not a measurement.
    if (displayDpi >= 48 && displayDpi <= 640) return displayDpi / 96.0f;
    return pixelsPerCoordinate > 0 ? pixelsPerCoordinate : 1.0f;
}

void Window::refreshSize() {
    if (!window_) return;
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    SDL_GetWindowSize(window_, &ww, &wh);
    Screen::setSize(w, h);
    pointerScale_ = pointerScaleFor(ww, wh, w, h);
    float dpi = 0;
#ifndef __EMSCRIPTEN__
    // The browser's density is its device pixel ratio alone: the display's dots per inch there
    // are a fixed guess.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi, nullptr, nullptr) != 0) dpi = 0;
#endif
    Screen::setPixelsPerPoint(pixelsPerPointFor(pointerScale_.x, dpi));
    // The windowed size is what a restart brings back (full screen has the display's).
    if (!fullscreen_ && ww >= kMinSide && wh >= kMinSide) {
        windowedW_ = ww;
        windowedH_ = wh;
        if (Prefs::GetInt(kWidthKey, 0) != ww) Prefs::SetInt(kWidthKey, ww);
        if (Prefs::GetInt(kHeightKey, 0) != wh) Prefs::SetInt(kHeightKey, wh);
    }
}

} // namespace engine
