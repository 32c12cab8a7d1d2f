// Keyboard, mouse, touch and controller events become the game's input state and pointer events.
#include "engine/input/SdlInput.h"

#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Builds raw SDL events by hand, feeds them to SdlInput::handle through the fixture's send, and
// checks the InputState and pointer list that come out. Presses and mouse look land in the state
// during handle itself, while movement, stick look and firing are worked out in finishFrame from
// the keys, buttons and axes that are still held. InputState::endFrame then clears the one-frame
// presses, so a full frame is events, finishFrame, checks, endFrame. The SdlInput remembers what
// is down between calls, so an event left without its release carries on into later frames.
SDL_Event key(SDL_Keycode k, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    // As a US keyboard delivers it: the game reads the key's place, its scancode.
    e.key.keysym.scancode = SDL_GetScancodeFromName(SDL_GetKeyName(k));
    e.key.repeat = repeat;
    return e;
}

SDL_Event mouseButton(bool down, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event axis(Uint8 a, Sint16 v) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = a;
    e.caxis.value = v;
    return e;
}

// SDL gives touch coordinates as fractions of the window from 0 to 1, unlike the pixel coordinates
// of a mouse button.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

struct SdlInputTest : ::testing::Test {
    Runtime rt; // screen 1280 x 720
    SdlInput sdl;
    InputState in;
    std::vector<PointerEvent> pointers;
    void send(const SDL_Event& e) { sdl.handle(e, in, pointers); }
};

TEST_F(SdlInputTest, HeldKeysMoveAndDiagonalsAreNotFaster) {
    // Opposite keys cancel to zero. For W with D each part is 1 / sqrt(2) = 0.7071, which keeps
    // the length of the move at 1.
    struct Case {
        std::vector<SDL_Keycode> held;
        Vec2 move;
    } cases[] = {
        {{SDLK_w}, {0, 1}},     {{SDLK_s}, {0, -1}},        {{SDLK_a}, {-1, 0}},
        {{SDLK_RIGHT}, {1, 0}}, {{SDLK_w, SDLK_s}, {0, 0}}, {{SDLK_w, SDLK_d}, {0.7071f, 0.7071f}},
    };
    for (const auto& k : cases) {
        // The keys of a case are never released, so each case needs its own SdlInput and state or
        // they would leak into the next.
        SdlInput fresh;
        InputState state;
        for (auto code : k.held)
            fresh.handle(key(code, true), state, pointers);
        fresh.finishFrame(state, 1.0f / 60);
        EXPECT_NEAR(state.move.x, k.move.x, 1e-3f);
        EXPECT_NEAR(state.move.y, k.move.y, 1e-3f);
    }
    send(key(SDLK_w, true));
    sdl.finishFrame(in, 1.0f / 60);
    // The first finishFrame left move at (0, 1). The one after the release has to write zero over
    // it, although a keyboard that was idle all along must leave move untouched.
    send(key(SDLK_w, false));
    sdl.finishFrame(in, 1.0f / 60);
    EXPECT_EQ(in.move, Vec2(0, 0));
}

TEST_F(SdlInputTest, KeysAndWheelPressActionsOncePerKeyDown) {
    send(key(SDLK_r, true));
    send(key(SDLK_q, true));
    send(key(SDLK_g, true));
    send(key(SDLK_SPACE, true));
    EXPECT_TRUE(in.reloadPressed && in.switchWeaponPressed && in.grenadePressed && in.jumpPressed);
    // Clears the four presses, so that the checks below see only what the repeat and the wheel
    // set.
    in.endFrame();
    send(key(SDLK_r, true, true)); // auto-repeat of a held key
    EXPECT_FALSE(in.reloadPressed);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    send(wheel);
    EXPECT_TRUE(in.switchWeaponPressed);
}

TEST_F(SdlInputTest, MouseIsAPointerUntilCapturedThenLooksAndFires) {
    send(mouseButton(true, SDL_BUTTON_LEFT, 100, 200));
    ASSERT_EQ(pointers.size(), 1u);
    EXPECT_EQ(pointers[0].phase, PointerEvent::Phase::Down);
    EXPECT_EQ(pointers[0].position, Vec2(100, 200));
    EXPECT_TRUE(pointers[0].fromMouse);
    sdl.finishFrame(in, 1.0f / 60);
    EXPECT_FALSE(in.fireHeld);
    // Let go before capture starts, or the button would still count as down in the captured half
    // of the test.
    send(mouseButton(false, SDL_BUTTON_LEFT, 100, 200));

    pointers.clear();
    sdl.captured = true;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 10;
    motion.motion.yrel = -20; // up on screen: look up
    send(motion);
    // Each unit of motion turns the view by 0.15: 10 gives 1.5, and -20 gives 3.0 because the
    // vertical sign is flipped.
    EXPECT_NEAR(in.look.x, 1.5f, 1e-4f);
    EXPECT_NEAR(in.look.y, 3.0f, 1e-4f);
    send(mouseButton(true, SDL_BUTTON_LEFT, 0, 0));
    sdl.finishFrame(in, 1.0f / 60);
    EXPECT_TRUE(in.fireHeld);
    EXPECT_TRUE(in.firePressed);
    EXPECT_TRUE(pointers.empty());
    in.endFrame();
    // With no new event the remembered button keeps fireHeld true, while firePressed stays
    // cleared.
    sdl.finishFrame(in, 1.0f / 60);
    EXPECT_TRUE(in.fireHeld);
    EXPECT_FALSE(in.firePressed); // only in the frame it went down
    send(mouseButton(false, SDL_BUTTON_LEFT, 0, 0));
    sdl.finishFrame(in, 1.0f / 60);
    in.endFrame();
    // A click that goes down and up before the frame reads it still presses once.
    send(mouseButton(true, SDL_BUTTON_LEFT, 0, 0));
    send(mouseButton(false, SDL_BUTTON_LEFT, 0, 0));
    sdl.finishFrame(in, 1.0f / 60);
    EXPECT_TRUE(in.firePressed);
    EXPECT_FALSE(in.fireHeld);
    send(key(SDLK_ESCAPE, true));
    EXPECT_FALSE(sdl.captured);
}

TEST_F(SdlInputTest, FingersBecomePointersWithTheirOwnIds) {
    send(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    send(finger(SDL_FINGERDOWN, 91, 0.25f, 0.75f));
    send(finger(SDL_FINGERMOTION, 77, 0.6f, 0.5f));
    send(finger(SDL_FINGERUP, 77, 0.6f, 0.5f));
    send(finger(SDL_FINGERUP, 91, 0.25f, 0.75f));
    send(finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f)); // never went down: ignored
    ASSERT_EQ(pointers.size(), 5u);
    // Ids are handed out from 1 in the order the fingers go down, so 77 becomes 1 and 91 becomes
    // 2, and each keeps its id until it lifts.
    EXPECT_EQ(pointers[0].id, 1);
    EXPECT_EQ(pointers[1].id, 2);
    // Scaled by the screen: 0.25 * 1280 = 320 and 0.75 * 720 = 540.
    EXPECT_EQ(pointers[1].position, Vec2(320, 540));
    EXPECT_EQ(pointers[2].id, 1);
    EXPECT_EQ(pointers[2].phase, PointerEvent::Phase::Move);
    EXPECT_EQ(pointers[3].phase, PointerEvent::Phase::Up);
    EXPECT_FALSE(pointers[0].fromMouse);
    // Mouse events the system makes up from touches are not doubled as mouse pointers.
    SDL_Event synthetic = mouseButton(true, SDL_BUTTON_LEFT, 5, 5);
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    send(synthetic);
    EXPECT_EQ(pointers.size(), 5u);
}

TEST_F(SdlInputTest, ControllerSticksMoveAndLookWithADeadZone) {
    send(axis(SDL_CONTROLLER_AXIS_LEFTX, 3000));   // inside the dead zone
    // SDL's vertical stick axis is negative when pushed up, so it is negated to give move.y = +1.
    send(axis(SDL_CONTROLLER_AXIS_LEFTY, -32767)); // pushed forward
    send(axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    sdl.finishFrame(in, 0.5f);
    EXPECT_NEAR(in.move.x, 0, 1e-4f);
    EXPECT_NEAR(in.move.y, 1, 1e-4f);
    EXPECT_NEAR(in.look.x, 90, 1e-3f); // 180 degrees a second for half a second
    EXPECT_TRUE(in.controllerActive);
    send(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000));
    sdl.finishFrame(in, 0.5f);
    EXPECT_TRUE(in.fireHeld && in.firePressed);
    SDL_Event a{};
    a.type = SDL_CONTROLLERBUTTONDOWN;
    a.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    send(a);
    EXPECT_TRUE(in.jumpPressed);
}

TEST_F(SdlInputTest, IdleDevicesLeaveOtherSourcesAlone) {
    // The touch controls write the state during the frame; an idle keyboard must not wipe it.
    in.move = {0.3f, 0.4f};
    // Set directly and not by an event, so finishFrame has no button or trigger of its own to
    // report and must not turn it off.
    in.fireHeld = true;
    sdl.finishFrame(in, 1.0f / 60);
    EXPECT_EQ(in.move, Vec2(0.3f, 0.4f));
    EXPECT_TRUE(in.fireHeld);
}

TEST_F(SdlInputTest, QuitEventAsksToQuit) {
    SDL_Event q{};
    q.type = SDL_QUIT;
    EXPECT_TRUE(sdl.handle(q, in, pointers));
}

} // namespace
