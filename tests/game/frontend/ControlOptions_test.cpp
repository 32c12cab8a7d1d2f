// The settings' controls and text size: the look inverted and kept, a key remapped through the key
// button, and the larger text sizes that every label of the menu follows without leaving its box.
#include "game/frontend/FrontEndFixture.h"

#include "engine/input/KeyBindings.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/ShooterSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextScale.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>

using namespace frontend_testing;

namespace {

// Calls the settings screen's ControlOptions handlers through the automation driver and checks
// each choice where it must agree: the live engine value, the stored preference and the screen
// itself. The button of the option in force is the one that can't be pressed, so the tests read
// `interactable` to learn what is chosen. Bindings, inverted look and text scale are reached
// through free functions, not through the runtime, so TearDown puts them back before the base
// class drops the runtime; otherwise one test's choice could leak into the next.
class ControlOptionsTest : public FrontEndTest {
  protected:
    void TearDown() override {
        engine::resetKeyBindings();
        engine::setInvertLook(false);
        engine::ui::setTextScale(1);
        FrontEndTest::TearDown();
    }
    json controls(const std::string& op) { return call("Canvas/SettingScreen", "ControlOptions", op); }
    bool interactable(const std::string& path) { return get(path)["interactable"].get<bool>(); }
};

TEST_F(ControlOptionsTest, InvertedLookAndARemappedKeyAreKept) {
    toMenu();
    menu("SettingScreen");
    step(1);
    EXPECT_FALSE(interactable("Canvas/SettingScreen/Invert/Off")) << "not inverted on a fresh install";
    controls("InvertLookOn");
    EXPECT_TRUE(engine::invertLook());
    EXPECT_FALSE(interactable("Canvas/SettingScreen/Invert/On"));
    EXPECT_EQ(drive({{"cmd", "prefs.get"}, {"key", "InvertLook"}})["value"], 1);

    controls("NextAction");
    EXPECT_EQ(text("Canvas/SettingScreen/Keys/Action/Label"), "BACK");
    controls("RemapKey");
    // Read without a step in between: the prompt has to appear within the call itself.
    EXPECT_EQ(text("Canvas/SettingScreen/Keys/Key/Label"), "PRESS A KEY");
    // Hands over the scancode directly, without an SDL event. Asserted, because all the checks
    // below depend on the key being taken.
    ASSERT_TRUE(engine::takeAwaitedKey(SDL_SCANCODE_K)); // the key the player presses
    step(1);
    EXPECT_EQ(text("Canvas/SettingScreen/Keys/Key/Label"), "K");
    EXPECT_EQ(engine::keyBindings().back, SDL_SCANCODE_K);
    // The preference holds the scancode number, not the letter on the label.
    EXPECT_EQ(drive({{"cmd", "prefs.get"}, {"key", "KeyBack"}})["value"], SDL_SCANCODE_K);
}

TEST_F(ControlOptionsTest, EveryLabelFollowsTheTextSizeWithinItsBox) {
    toMenu();
    menu("SettingScreen");
    step(1);
    controls("TextSizeLarge");
    EXPECT_FLOAT_EQ(engine::ui::textScale(), 1.3f);
    // What is stored is the choice's number, 2, and not the scale 1.3 that it stands for.
    EXPECT_EQ(drive({{"cmd", "prefs.get"}, {"key", "TextSize"}})["value"], 2);
    EXPECT_FALSE(interactable("Canvas/SettingScreen/TextSize/Large"));
    menu("Back");
    // The empty name is the main menu itself, which needs neither opening nor Back.
    for (const char* screen : {"", "SettingScreen", "MissionScreen", "WeaponScreen"}) {
        SCOPED_TRACE(screen);
        if (*screen) menu(screen);
        step(2);
        int grown = 0;
        for (const auto& item : engine::ui::UiSystem::get()->items()) {
            // The items include graphics other than text; those, and labels with no lines, have no
            // width to measure.
            auto* t = dynamic_cast<engine::ui::Text*>(item.graphic);
            if (!t || t->lines().empty()) continue;
            const float scale = item.canvas->scaleFactor();
            // Measured in screen pixels, as drawn: a shown size of 26 on a canvas scaled by 0.5
            // gives 13. The box is scaled alike, with one pixel to spare for rounding.
            const int px = std::max(1, static_cast<int>(std::lround(t->shownSize() * scale)));
            for (const auto& line : t->lines())
                EXPECT_LE(engine::ui::fonts::textWidth(t->font, t->bold, px, line), item.rect->size().x * scale + 1)
                    << t->gameObject().path() << ": " << line;
            // Adds 1 for a label drawn above its own font size. Without this count, a screen whose
            // labels all stayed at their old size would pass the width check.
            grown += t->shownSize() > t->fontSize;
        }
        EXPECT_GT(grown, 0) << "some labels are larger";
        if (*screen) menu("Back");
    }
}

// Off on a fresh install; once chosen, kept across a restart, and a mission then shows gunfire
// from behind the player on screen. With the setting off the same shot shows nothing.
TEST_F(ControlOptionsTest, SoundCuesAreChosenKeptAndShowInAMission) {
    toMenu();
    menu("SettingScreen");
    step(1);
    EXPECT_FALSE(interactable("Canvas/SettingScreen/Cues/Off")) << "off on a fresh install";
    EXPECT_TRUE(interactable("Canvas/SettingScreen/Cues/On"));
    controls("SoundCuesOn");
    EXPECT_FALSE(interactable("Canvas/SettingScreen/Cues/On"));
    EXPECT_EQ(drive({{"cmd", "prefs.get"}, {"key", "SoundCues"}})["value"], 1);

    // On comes first because that pass relies on the 1 stored above surviving the restart; the
    // second pass overwrites it before the mission loads.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        start(); // a restart on the same saved state
        if (!on) setPref("SoundCues", 0);
        playMission(3);
        const shooter::FpsPlayer* player = shooter::shooterSystem().player;
        ASSERT_NE(player, nullptr);
        // Twenty units against the aim: a player at the origin aiming along +z gets a shot at z =
        // -20, raised by 1.5 below.
        const engine::Vec3 behind = player->transform().position() - player->aimDirection() * 20.0f;
        shooter::playSound("EnemyFire", behind + engine::Vec3(0, 1.5f, 0));
        step(1);
        EXPECT_EQ(shown("Player/PlayerUI/SoundCues/Cue0"), on);
        if (on) {
            EXPECT_EQ(text("Player/PlayerUI/SoundCues/Cue0/Label"), "GUNFIRE");
        }
        stepSeconds(2);
        EXPECT_FALSE(shown("Player/PlayerUI/SoundCues/Cue0")) << "gone again";
    }
}

} // namespace
