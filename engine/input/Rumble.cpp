#include "engine/input/Rumble.h"

#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/window/Window.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>

namespace engine {

namespace {
RumbleRequest g_last;

#ifdef __EMSCRIPTEN__
// Browsers without the API (iOS Safari) or without a user's gesture yet ignore it.
EM_JS(void, vibratePhone, (int milliseconds), {
    if (navigator.vibrate) try { navigator.vibrate(milliseconds); } catch (e) {}
});
#endif

// Maps 0 to 1 onto SDL's 16-bit range, clamping first so nothing wraps: 0.5 becomes 32767.
Uint16 motor(float v) {
    return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 0xFFFF);
}
} // namespace

void rumble(float low, float high, int milliseconds) {
    g_last = {low, high, milliseconds, Time::frameCount()};
    if (!Window::current()) return; // no controllers without the window's event system
#ifdef __EMSCRIPTEN__
    if (!engine::input().controllerActive && milliseconds > 0) vibratePhone(milliseconds);
#endif
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (c) SDL_GameControllerRumble(c, motor(low), motor(high), static_cast<Uint32>(milliseconds));
    }
}

const RumbleRequest& lastRumble() {
    return g_last;
}

} // namespace engine
