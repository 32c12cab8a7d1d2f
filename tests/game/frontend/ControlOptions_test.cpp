// The settings' controls and text size: the look inverted and kept, a key remapped through the key
// button, and the larger text sizes that every label of the menu follows without leaving its box.
#include "game/frontend/FrontEndFixture.h"

#include "engine/input/KeyBindings.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextScale.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>

using namespace frontend_testing;

namespace {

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
    EXPECT_EQ(text("Canvas/SettingScreen/Keys/Key/Label"), "PRESS A KEY");
    ASSERT_TRUE(engine::takeAwaitedKey(SDL_SCANCODE_K)); // the key the player presses
    step(1);
    EXPECT_EQ(text("Canvas/SettingScreen/Keys/Key/Label"), "K");
    EXPECT_EQ(engine::keyBindings().back, SDL_SCANCODE_K);
    EXPECT_EQ(drive({{"cmd", "prefs.get"}, {"key", "KeyBack"}})["value"], SDL_SCANCODE_K);
}

TEST_F(ControlOptionsTest, EveryLabelFollowsTheTextSizeWithinItsBox) {
    toMenu();
    menu("SettingScreen");
    step(1);
    controls("TextSizeLarge");
    EXPECT_FLOAT_EQ(engine::ui::textScale(), 1.3f);
    EXPECT_EQ(drive({{"cmd", "prefs.get"}, {"key", "TextSize"}})["value"], 2);
    EXPECT_FALSE(interactable("Canvas/SettingScreen/TextSize/Large"));
    menu("Back");
    for (const char* screen : {"", "SettingScreen", "MissionScreen", "WeaponScreen"}) {
        SCOPED_TRACE(screen);
        if (*screen) menu(screen);
        step(2);
        int grown = 0;
        for (const auto& item : engine::ui::UiSystem::get()->items()) {
            auto* t = dynamic_cast<engine::ui::Text*>(item.graphic);
            if (!t || t->lines().empty()) continue;
            const float scale = item.canvas->scaleFactor();
            const int px = std::max(1, static_cast<int>(std::lround(t->shownSize() * scale)));
            for (const auto& line : t->lines())
                EXPECT_LE(engine::ui::fonts::textWidth(t->font, t->bold, px, line), item.rect->size().x * scale + 1)
                    << t->gameObject().path() << ": " << line;
            grown += t->shownSize() > t->fontSize;
        }
        EXPECT_GT(grown, 0) << "some labels are larger";
        if (*screen) menu("Back");
    }
}

} // namespace
