// Keys by position and their remapping: the defaults, a remapped key swapped with the action that
// had it, bindings and the inverted look kept across a restart, and a remapping waiting for a key.
#include "support/RuntimeFixture.h"

#include "engine/input/KeyBindings.h"
#include "engine/input/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using namespace engine;

class KeyBindingsTest : public testing_support::RuntimeFixture {
  protected:
    void TearDown() override {
        resetKeyBindings();
        setInvertLook(false);
        RuntimeFixture::TearDown();
    }
    // One key going down and up through the event handling, as the window would deliver it.
    InputState press(SDL_Scancode sc, bool release = true) {
        InputState in;
        std::vector<PointerEvent> events;
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = SDLK_UNKNOWN; // the layout's letter does not matter
        sdl.handle(e, in, events);
        sdl.finishFrame(in, 1.0f / 60);
        if (release) {
            e.type = SDL_KEYUP;
            sdl.handle(e, in, events);
        }
        return in;
    }
    SdlInput sdl;
};

TEST_F(KeyBindingsTest, KeysGoByTheirPlaceAndRemapWithoutSharing) {
    struct Case {
        SDL_Scancode key;
        bool forward, jump, reload;
    } defaults[] = {
        {SDL_SCANCODE_W, true, false, false},
        {SDL_SCANCODE_UP, true, false, false},
        {SDL_SCANCODE_SPACE, false, true, false},
        {SDL_SCANCODE_R, false, false, true},
        {SDL_SCANCODE_Z, false, false, false}, // Z on QWERTY is W on AZERTY's place: not forward
    };
    for (const Case& c : defaults) {
        const InputState in = press(c.key, false);
        EXPECT_EQ(in.move.y > 0, c.forward) << SDL_GetScancodeName(c.key);
        EXPECT_EQ(in.jumpPressed, c.jump) << SDL_GetScancodeName(c.key);
        EXPECT_EQ(in.reloadPressed, c.reload) << SDL_GetScancodeName(c.key);
        press(c.key); // let go
    }
    ASSERT_TRUE(bindKey("Jump", SDL_SCANCODE_R));
    EXPECT_EQ(keyBindings().jump, SDL_SCANCODE_R);
    EXPECT_EQ(keyBindings().reload, SDL_SCANCODE_SPACE) << "the action that had R takes Jump's old key";
    EXPECT_TRUE(press(SDL_SCANCODE_R).jumpPressed);
    EXPECT_FALSE(bindKey("Fly", SDL_SCANCODE_F));
    EXPECT_FALSE(bindKey("Jump", SDL_SCANCODE_UNKNOWN));
}

TEST_F(KeyBindingsTest, BindingsAndTheInvertedLookOutlastARestart) {
    bindKey("Grenade", SDL_SCANCODE_F);
    setInvertLook(true);
    startRuntime(); // the same saved state
    loadInputSettings();
    EXPECT_EQ(keyBindings().grenade, SDL_SCANCODE_F);
    EXPECT_TRUE(invertLook());
    EXPECT_EQ(keyName(SDL_SCANCODE_F), "F");
}

TEST_F(KeyBindingsTest, ARemappingTakesTheNextKeyAndEscapeCancelsIt) {
    awaitKeyFor("Crouch");
    EXPECT_EQ(awaitedAction(), "Crouch");
    const InputState in = press(SDL_SCANCODE_X);
    EXPECT_EQ(keyBindings().crouch, SDL_SCANCODE_X);
    EXPECT_FALSE(in.crouchHeld) << "the key chosen does not act as well";
    EXPECT_EQ(awaitedAction(), "");
    awaitKeyFor("Crouch");
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(keyBindings().crouch, SDL_SCANCODE_X);
}

} // namespace
