// Menus by keyboard and controller: a step moves the focus to the nearest button that way, submit
// presses the focused one, back presses the topmost back button, the focus shows in the button's
// selected colour until a tap, and in play (the mouse held for looking) none of it acts.
#include "UiFixture.h"

#include "engine/input/Cursor.h"
#include "engine/input/MenuInput.h"
#include "engine/ui/MenuNavigation.h"

#include <gtest/gtest.h>

using namespace ui_test;

namespace {

class MenuNavigationTest : public ::testing::Test, public UiFixture {
  protected:
    void SetUp() override {
        backOperations() = {"Back"};
        GameObject* c = canvas();
        // Three buttons in a row over a fourth, and a back button bound to "Back" under the first.
        left = button("Left", c, {-300, 100}, {160, 80}, &clicks[0]);
        middle = button("Middle", c, {0, 100}, {160, 80}, &clicks[1]);
        right = button("Right", c, {300, 100}, {160, 80}, &clicks[2]);
        below = button("Below", c, {0, -100}, {160, 80}, &clicks[3]);
        back = button("BackButton", c, {-300, -350}, {160, 80}, nullptr);
        back->onClick.calls.push_back({ObjectRef(&below->gameObject()), "Probe", "Back", {}});
        back->onClick.addListener([this] { ++backs; });
        Cursor::setCaptured(false);
    }
    void TearDown() override {
        backOperations().clear();
        setFocusShown(false);
    }
    void frame(MenuInput in) {
        menuInput() = in;
        rt->tick(1.0 / 60);
    }
    GameObject* focused() { return Selection::current(); }

    Button *left = nullptr, *middle = nullptr, *right = nullptr, *below = nullptr, *back = nullptr;
    int clicks[4] = {};
    int backs = 0;
};

TEST_F(MenuNavigationTest, StepsMoveTheFocusToTheNearestButtonThatWay) {
    frame({.step = {1, 0}});
    EXPECT_EQ(focused(), &left->gameObject()) << "the first step focuses the top-left button";
    struct Case {
        Vec2 step;
        const char* to;
    } cases[] = {
        {{1, 0}, "Middle"}, {{1, 0}, "Right"}, {{1, 0}, "Right"}, // nothing further right: it stays
        {{0, -1}, "Below"}, {{-1, 0}, "Left"}, {{0, -1}, "BackButton"}, {{0, 1}, "Left"},
    };
    for (const Case& c : cases) {
        frame({.step = c.step});
        ASSERT_NE(focused(), nullptr);
        EXPECT_EQ(focused()->name(), c.to) << c.step.x << "," << c.step.y;
    }
    EXPECT_EQ(clicks[0] + clicks[1] + clicks[2] + clicks[3], 0) << "steps press nothing";
}

TEST_F(MenuNavigationTest, SubmitPressesTheFocusedButtonAndBackTheBackButton) {
    frame({.submit = true});
    EXPECT_EQ(focused(), &left->gameObject()) << "without a focus, submit focuses first";
    EXPECT_EQ(clicks[0], 0);
    frame({.submit = true});
    EXPECT_EQ(clicks[0], 1);
    frame({.back = true});
    EXPECT_EQ(backs, 1);
    // A hidden or greyed back button is not pressed.
    back->interactable = false;
    frame({.back = true});
    EXPECT_EQ(backs, 1);
}

TEST_F(MenuNavigationTest, TheFocusShowsUntilATapAndNothingActsInPlay) {
    frame({.step = {0, 1}});
    auto tintOf = [&](Button* b) {
        for (const auto& i : UiSystem::get()->items())
            if (&i.graphic->gameObject() == &b->gameObject()) return i.tint;
        return Color{};
    };
    UiSystem::get()->layout();
    EXPECT_EQ(tintOf(left), left->selectedColor);
    EXPECT_EQ(tintOf(middle), middle->normalColor);
    tap(screenOf(below->gameObject()));
    rt->tick(1.0 / 60);
    UiSystem::get()->layout();
    EXPECT_EQ(tintOf(below), below->normalColor) << "a tap shows no keyboard focus";

    Cursor::setCaptured(true);
    frame({.step = {1, 0}, .submit = true, .back = true});
    EXPECT_EQ(focused(), &below->gameObject());
    EXPECT_EQ(backs, 0);
    Cursor::setCaptured(false);
}

} // namespace
