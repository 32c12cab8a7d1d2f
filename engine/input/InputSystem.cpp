// The event pump: reads the window's events at the start of each frame into the input state and
// the pointer events. Headless there is no window and nothing to read.
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyBindings.h"
#include "engine/input/MenuInput.h"
#include "engine/input/Pointer.h"
#include "engine/input/SdlInput.h"
#include "engine/window/Window.h"

namespace engine {

namespace {
bool g_captured = false;

class InputSystem : public System {
  public:
    explicit InputSystem(Runtime& rt) : rt_(rt) {
        // Input belongs to the running game: a new runtime starts with none held.
        input() = InputState{};
        menuInput().clear();
        loadInputSettings();
        pointerEvents().clear();
    }

    // The frame's presses, look delta and pointer events are used up.
    void frameEnd() override {
        input().endFrame();
        menuInput().clear();
        pointerEvents().clear();
    }

    void frameBegin() override {
        Window* w = Window::current();
        if (!w) return;
        sdl_.captured = g_captured;
        sdl_.pointerScale = w->pointerScale();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
                w->refreshSize();
            if (sdl_.handle(e, input(), pointerEvents())) rt_.requestQuit();
        }
        for (const auto& a : sdl_.appEvents) {
            if (a.kind == SdlInput::AppEvent::Kind::Focus)
                rt_.setApplicationFocus(a.value);
            else
                rt_.setApplicationPaused(a.value);
        }
        sdl_.appEvents.clear();
        if (sdl_.fullscreenRequested) {
            sdl_.fullscreenRequested = false;
            w->toggleFullscreen();
        }
        sdl_.finishFrame(input(), Time::unscaledDeltaTime());
        if (sdl_.captured != g_captured) Cursor::setCaptured(sdl_.captured);
    }

  private:
    Runtime& rt_;
    SdlInput sdl_;
};

GSA_REGISTER_SYSTEM(InputSystem, 10);
} // namespace

bool Cursor::captured() {
    return g_captured;
}

void Cursor::setCaptured(bool captured) {
    g_captured = captured;
    if (Window::current()) SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

} // namespace engine
