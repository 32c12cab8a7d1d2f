/*
 * Routes each SDL event to a handler that changes the frame's InputState and the shared menu
 * input, appends a pointer event, or remembers device state in keys_ and axes_. One-shot presses
 * are written at once, while movement, stick look and held fire wait for finishFrame, which merges
 * keyboard, mouse and controller after the frame's events are in. The captured flag decides
 * whether the mouse aims and fires or acts as pointer 0. Focus and pause changes queue up in
 * appEvents in arrival order.
 */
#include "engine/input/SdlInput.h"

#include "engine/input/KeyBindings.h"
#include "engine/input/MenuInput.h"

#include <cmath>

namespace engine {

namespace {
// These index keys_, whose size in the header must grow with any new entry.
enum Key { Forward, Back, Left, Right, MouseFire, MouseAim };

// SDL axes run from -32768 to 32767, so the lowest value divides to just under -1 and the clamp
// brings it back to -1.
float axisValue(Sint16 v) {
    return glm::clamp(v / 32767.0f, -1.0f, 1.0f);
}
} // namespace

bool SdlInput::handle(const SDL_Event& e, InputState& in, std::vector<PointerEvent>& out) {
    switch (e.type) {
    case SDL_QUIT:
        return true;
    case SDL_WINDOWEVENT:
        windowEvent(e.window);
        break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        appEvents.push_back({AppEvent::Kind::Pause, true});
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        appEvents.push_back({AppEvent::Kind::Pause, false});
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key(e.key, in);
        break;
    case SDL_MOUSEWHEEL:
        if (e.wheel.y != 0) in.switchWeaponPressed = true;
        break;
    case SDL_MOUSEMOTION:
        mouseMotion(e.motion, in, out);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        mouseButton(e.button, in, out);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        finger(e.tfinger, out);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // Here which is a device index, whereas the removal event carries an instance id; the
        // handle is not stored, and controllerRemoved looks it up by that id.
        SDL_GameControllerOpen(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        controllerRemoved(e.cdevice);
        break;
    case SDL_CONTROLLERAXISMOTION:
        controllerAxis(e.caxis, in);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        controllerButton(e.cbutton, in);
        break;
    default:
        break;
    }
    return false;
}

void SdlInput::windowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        appEvents.push_back({AppEvent::Kind::Focus, false});
        keys_[MouseFire] = keys_[MouseAim] = false; // a button let go elsewhere never comes back up
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        appEvents.push_back({AppEvent::Kind::Focus, true});
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        appEvents.push_back({AppEvent::Kind::Pause, true});
        break;
    case SDL_WINDOWEVENT_RESTORED:
        appEvents.push_back({AppEvent::Kind::Pause, false});
        break;
    default:
        break;
    }
}

void SdlInput::key(const SDL_KeyboardEvent& k, InputState& in) {
    const bool down = k.type == SDL_KEYDOWN;
    // Movement and actions go by the key's place on the keyboard (its scancode), so WASD sits
    // under the same fingers on AZERTY or Dvorak; the arrows move too.
    const SDL_Scancode sc = k.keysym.scancode;
    const KeyBindings& kb = keyBindings();
    in.controllerActive = false;
    if (sc == kb.forward || sc == SDL_SCANCODE_UP) keys_[Forward] = down;
    if (sc == kb.back || sc == SDL_SCANCODE_DOWN) keys_[Back] = down;
    if (sc == kb.left || sc == SDL_SCANCODE_LEFT) keys_[Left] = down;
    if (sc == kb.right || sc == SDL_SCANCODE_RIGHT) keys_[Right] = down;
    if (sc == kb.crouch) in.crouchHeld = down;
    // Releases matter only to the held flags above; everything below reacts to presses.
    if (!down) return;
    if (!k.repeat && takeAwaitedKey(sc)) return; // a key chosen in the settings' remapping
    // Menus: the arrows step the focus (repeating while held), Enter presses, Escape goes back.
    MenuInput& menu = menuInput();
    if (sc == SDL_SCANCODE_UP) menu.step.y = 1;
    if (sc == SDL_SCANCODE_DOWN) menu.step.y = -1;
    if (sc == SDL_SCANCODE_LEFT) menu.step.x = -1;
    if (sc == SDL_SCANCODE_RIGHT) menu.step.x = 1;
    if (k.repeat) return;
    // Alt+Enter belongs to the fullscreen toggle below and must not also press the focused item.
    if ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && !(k.keysym.mod & KMOD_ALT))
        menu.submit = true;
    if (sc == kb.reload)
        in.reloadPressed = true;
    else if (sc == kb.switchWeapon)
        in.switchWeaponPressed = true;
    else if (sc == kb.grenade)
        in.grenadePressed = true;
    else if (sc == kb.jump)
        in.jumpPressed = true;
    if (sc == SDL_SCANCODE_ESCAPE) {
        captured = false; // frees the mouse; the back press then pauses a mission
        menu.back = true;
    } else if (sc == SDL_SCANCODE_F11 || (sc == SDL_SCANCODE_RETURN && (k.keysym.mod & KMOD_ALT))) {
        fullscreenRequested = true;
    }
}

void SdlInput::mouseMotion(const SDL_MouseMotionEvent& m, InputState& in, std::vector<PointerEvent>& out) {
    if (m.which == SDL_TOUCH_MOUSEID) return; // fingers come as their own events
    if (captured) {
        // SDL counts yrel downwards, so it is negated unless the look is inverted: at 0.15 degrees
        // per pixel, 20 pixels up adds 3 degrees to look.y. Adding rather than assigning keeps
        // several motions within one frame.
        in.look += Vec2(m.xrel, (invertLook() ? 1 : -1) * m.yrel) * settings.mouseDegreesPerPixel;
        in.controllerActive = false;
    } else if (m.state & SDL_BUTTON_LMASK) {
        out.push_back({0, PointerEvent::Phase::Move, Vec2(m.x, m.y) * pointerScale, true});
    }
}

void SdlInput::mouseButton(const SDL_MouseButtonEvent& b, InputState& in, std::vector<PointerEvent>& out) {
    if (b.which == SDL_TOUCH_MOUSEID) return;
    const bool down = b.type == SDL_MOUSEBUTTONDOWN;
    in.controllerActive = false;
    if (captured) {
        if (b.button == SDL_BUTTON_LEFT) {
            keys_[MouseFire] = down;
            if (down) in.firePressed = true; // also a click that ends before the frame does
        }
        if (b.button == SDL_BUTTON_RIGHT) keys_[MouseAim] = down;
    } else if (b.button == SDL_BUTTON_LEFT) {
        // The mouse is pointer 0 and fingers start at 1, so the two never share an id.
        out.push_back({0, down ? PointerEvent::Phase::Down : PointerEvent::Phase::Up,
                       Vec2(b.x, b.y) * pointerScale, true});
    }
}

// SDL's finger ids are mapped to small ones that stay fixed from touch to release. Two touches get
// 1 and 2; if the first lifts, the next touch gets 3, and numbering restarts at 1 once no finger
// is down. A move or release with no recorded touch is dropped.
void SdlInput::finger(const SDL_TouchFingerEvent& f, std::vector<PointerEvent>& out) {
    int id;
    if (f.type == SDL_FINGERDOWN) {
        id = nextFinger_++;
        fingers_[f.fingerId] = id;
    } else {
        auto it = fingers_.find(f.fingerId);
        if (it == fingers_.end()) return;
        id = it->second;
        if (f.type == SDL_FINGERUP) fingers_.erase(it);
    }
    if (fingers_.empty()) nextFinger_ = 1;
    // SDL gives touch positions as a 0 to 1 share of the window, so pointerScale is not needed
    // here.
    const Vec2 p{f.x * Screen::width(), f.y * Screen::height()};
    const auto phase = f.type == SDL_FINGERDOWN ? PointerEvent::Phase::Down
                       : f.type == SDL_FINGERUP ? PointerEvent::Phase::Up
                                                : PointerEvent::Phase::Move;
    out.push_back({id, phase, p, false});
}

void SdlInput::controllerRemoved(const SDL_ControllerDeviceEvent& d) {
    if (SDL_GameController* c = SDL_GameControllerFromInstanceID(d.which)) SDL_GameControllerClose(c);
    // Without this, a stick held over when the pad went away could keep steering. The axes are
    // shared by every pad, so another one reads as centred until its next axis event.
    for (float& a : axes_)
        a = 0;
    triggerFire_ = false;
}

void SdlInput::controllerAxis(const SDL_ControllerAxisEvent& a, InputState& in) {
    if (a.axis < SDL_CONTROLLER_AXIS_MAX) {
        const float before = axes_[a.axis];
        axes_[a.axis] = axisValue(a.value);
        // Stick drift inside the dead zone must not set controllerActive while the keyboard or
        // mouse is in use.
        if (std::abs(axes_[a.axis]) > settings.deadZone) in.controllerActive = true;
        // The left stick steps the menu focus once each time it is pushed past half way.
        const float now = axes_[a.axis];
        // Going from 0.4 to 0.6 steps once; 0.6 to 0.9 does not, and the stick must drop below
        // half before it can step again.
        const bool pushed = std::abs(now) >= 0.5f && std::abs(before) < 0.5f;
        if (pushed && a.axis == SDL_CONTROLLER_AXIS_LEFTX) menuInput().step.x = now > 0 ? 1 : -1;
        // SDL's stick y grows downwards while menu steps grow upwards.
        if (pushed && a.axis == SDL_CONTROLLER_AXIS_LEFTY) menuInput().step.y = now > 0 ? -1 : 1;
    }
    triggerFire_ = axes_[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] > 0.5f;
    in.aimHeld = axes_[SDL_CONTROLLER_AXIS_TRIGGERLEFT] > 0.5f || keys_[MouseAim];
}

void SdlInput::controllerButton(const SDL_ControllerButtonEvent& b, InputState& in) {
    in.controllerActive = true;
    MenuInput& menu = menuInput();
    switch (b.button) {
    case SDL_CONTROLLER_BUTTON_A:
        in.jumpPressed = true;
        menu.submit = true;
        break;
    case SDL_CONTROLLER_BUTTON_X:
        in.reloadPressed = true;
        break;
    case SDL_CONTROLLER_BUTTON_Y:
        in.switchWeaponPressed = true;
        break;
    case SDL_CONTROLLER_BUTTON_B:
        in.grenadePressed = true;
        menu.back = true;
        break;
    case SDL_CONTROLLER_BUTTON_START:
        captured = false; // pauses a mission, as Escape does
        menu.back = true;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        menu.step.y = 1;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        menu.step.y = -1;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        menu.step.x = -1;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        menu.step.x = 1;
        break;
    default:
        break;
    }
}

void SdlInput::finishFrame(InputState& in, float dt) {
    // Past the dead zone the value is passed on unscaled: with 0.2, 0.15 reads as 0 and 0.25 stays
    // 0.25.
    auto dead = [&](float v) { return std::abs(v) < settings.deadZone ? 0.0f : v; };
    Vec2 move{float(keys_[Right]) - float(keys_[Left]), float(keys_[Forward]) - float(keys_[Back])};
    move += Vec2(dead(axes_[SDL_CONTROLLER_AXIS_LEFTX]), -dead(axes_[SDL_CONTROLLER_AXIS_LEFTY]));
    // Forward and right together give (1, 1), which shrinks to about (0.71, 0.71) so diagonals are
    // no faster; shorter vectors are left alone, so a half-pushed stick keeps its half value.
    if (glm::length(move) > 1) move = glm::normalize(move);
    // Only write what these devices drive, so the touch controls' values are not wiped each frame.
    const bool moving = move != Vec2(0, 0);
    // wroteMove_ lets one final zero through when movement ends; after that in.move is left alone.
    if (moving || wroteMove_) in.move = move;
    wroteMove_ = moving;
    const Vec2 stick{dead(axes_[SDL_CONTROLLER_AXIS_RIGHTX]),
                     (invertLook() ? 1 : -1) * dead(axes_[SDL_CONTROLLER_AXIS_RIGHTY])};
    // A stick gives a rate, so it is scaled by dt, unlike mouse travel: full stick at 180 degrees
    // per second over 0.05 s adds 9 degrees.
    in.look += stick * settings.stickDegreesPerSecond * dt;
    const bool firing = keys_[MouseFire] || triggerFire_;
    // Raised only on the change from idle to firing; for the trigger this is where the press comes
    // from.
    if (firing && !wasFiring_) in.firePressed = true;
    if (firing || wroteFire_) in.fireHeld = firing;
    wroteFire_ = firing;
    wasFiring_ = firing;
    if (keys_[MouseAim]) in.aimHeld = true;
}

} // namespace engine
