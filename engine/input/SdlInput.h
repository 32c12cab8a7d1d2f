#pragma once
// Turns SDL events into the game's input state, the menu input and the interface's pointer events:
// keyboard by key position (WASD or arrows move, C crouch, R reload, Q or the wheel switch weapon,
// G grenade, Space jump, as remapped in the key bindings; arrows, Enter and Escape in menus), mouse
// (look and fire while captured, a pointer otherwise), touch fingers (pointers from id 1) and game
// controllers (sticks move and look, right trigger fires, A jump, X reload, Y switch, B grenade; in
// menus the D-pad or left stick steps, A presses, B and Start go back). The vertical look follows
// the stored invert setting.
#include "engine/input/InputState.h"
#include "engine/input/Pointer.h"

#include <SDL.h>

#include <map>
#include <vector>

namespace engine {

class SdlInput {
  public:
    struct Settings {
        float mouseDegreesPerPixel = 0.15f; // degrees of look per pixel of mouse travel
        float stickDegreesPerSecond = 180; // degrees per second of look at full stick
        float deadZone = 0.2f; // share of a stick's travel that reads as centred
    };

    // Handles one event. Returns true for a request to quit the game.
    bool handle(const SDL_Event& e, InputState& in, std::vector<PointerEvent>& out);
    // Combines the held keys and sticks into this frame's move and look, after all events.
    void finishFrame(InputState& in, float dt);

    bool captured = false;
    // Window coordinates to drawable pixels (above 1 on a high-density display).
    Vec2 pointerScale{1, 1};

    bool fullscreenRequested = false; // F11 or Alt+Enter: the window system toggles it

    // The window's focus and the application's background state, in the order they changed this
    // frame; the input system hands them to the runtime.
    struct AppEvent {
        enum class Kind { Focus, Pause } kind;
        bool value; // has focus / paused
    };
    std::vector<AppEvent> appEvents;
    Settings settings;

  private:
    // One kind of event each; handle() picks by the event's type.
    void windowEvent(const SDL_WindowEvent& w);
    void key(const SDL_KeyboardEvent& k, InputState& in);
    void mouseMotion(const SDL_MouseMotionEvent& m, InputState& in, std::vector<PointerEvent>& out);
    void mouseButton(const SDL_MouseButtonEvent& b, InputState& in, std::vector<PointerEvent>& out);
    void finger(const SDL_TouchFingerEvent& f, std::vector<PointerEvent>& out);
    void controllerRemoved(const SDL_ControllerDeviceEvent& d);
    void controllerAxis(const SDL_ControllerAxisEvent& a, InputState& in);
    void controllerButton(const SDL_ControllerButtonEvent& b, InputState& in);

    bool keys_[6] = {}; // forward, back, left, right, fire (mouse), aim (mouse)
    float axes_[SDL_CONTROLLER_AXIS_MAX] = {};
    bool triggerFire_ = false;
    bool wasFiring_ = false;
    bool wroteMove_ = false, wroteFire_ = false;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
};

} // namespace engine
