// The player's touch layout: how it is stored and read back, how the editor's drags move a control
// without playing, and how missions place their controls and interface buttons by it.
#include "packages/touch/FireButton.h"
#include "packages/touch/Joystick.h"
#include "packages/touch/LookArea.h"
#include "packages/touch/TouchLayout.h"
#include "packages/touch/TouchLayoutPlacement.h"
#include "packages/touch/TouchSystem.h"

#include "engine/core/Objects.h"
#include "engine/input/Pointer.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::Vec2;
using touch::ControlLayout;
using touch::TouchLayout;
using Phase = engine::PointerEvent::Phase;

// Each case goes through a fresh layout, out to text and back through parse, so the limits are
// checked on the whole round trip and not on one step of it. The last case shows that a bad number
// costs only its own field: a NaN x falls back to 0 and a NaN scale or opacity to 1, while the
// good y of 0.2 survives.
TEST(TouchLayoutText, ReadsBackWhatItWritesAndKeepsEveryValueWithinItsLimits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        ControlLayout given, kept;
    } cases[] = {
        {"an ordinary change", {{0.1f, -0.25f}, 1.3f, 0.6f}, {{0.1f, -0.25f}, 1.3f, 0.6f}},
        {"too big and invisible", {{0, 0}, 5, 0}, {{0, 0}, TouchLayout::kMaxScale, TouchLayout::kMinOpacity}},
        {"too small and too opaque", {{0, 0}, 0.1f, 3}, {{0, 0}, TouchLayout::kMinScale, 1}},
        {"moved off the screen", {{-9, 9}, 1, 1}, {{-TouchLayout::kMaxMove, TouchLayout::kMaxMove}, 1, 1}},
        {"not numbers", {{nan, 0.2f}, nan, nan}, {{0, 0.2f}, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TouchLayout l;
        l.set("FireButton", c.given);
        const ControlLayout back = TouchLayout::parse(l.format()).of("FireButton");
        EXPECT_NEAR(back.move.x, c.kept.move.x, 1e-4f);
        EXPECT_NEAR(back.move.y, c.kept.move.y, 1e-4f);
        EXPECT_NEAR(back.scale, c.kept.scale, 1e-3f);
        EXPECT_NEAR(back.opacity, c.kept.opacity, 1e-3f);
    }
}

TEST(TouchLayoutText, SkipsLinesThatDoNotReadAndStoresNothingForAnUnchangedControl) {
    // The Joystick line fails at its second value, so its good 0.1 is dropped too and the control
    // reads as unchanged. The CrouchButton line has its four numbers before the stray words, so it
    // counts.
    const TouchLayout l = TouchLayout::parse("FireButton 0.1 0.2 1.2 0.5\n"
                                             "Joystick 0.1 nonsense\n"
                                             "\n"
                                             "JumpButton 0 0 1 1\n"
                                             "CrouchButton 0.05 0 1 0.8 extra words\n");
    EXPECT_EQ(l.of("FireButton"), (ControlLayout{{0.1f, 0.2f}, 1.2f, 0.5f}));
    EXPECT_EQ(l.of("Joystick"), ControlLayout{});
    EXPECT_EQ(l.of("CrouchButton"), (ControlLayout{{0.05f, 0}, 1, 0.8f}));
    // A control back at its own place is not written, so a reset layout is an empty text.
    EXPECT_EQ(l.format().find("JumpButton"), std::string::npos);
    TouchLayout named;
    named.set("Two words", {{0.1f, 0}, 1, 1}); // one line per control: a name has no spaces
    EXPECT_EQ(named.format(), "");
}

// The parent object lives for the whole test, while the set of controls below it can be rebuilt by
// make() to pick up a newly stored layout.
class TouchLayoutTest : public testing_support::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The input state is global, so it is cleared on both sides of a test to keep a held
        // button from leaking into the next one.
        engine::input() = {};
        controls = engine::GameObject::create("TouchControls");
        make();
    }
    void TearDown() override {
        RuntimeFixture::TearDown();
        engine::input() = {};
    }
    // A mission's controls, read from the stored layout as they are shown.
    void make() {
        // On the first call, from SetUp, there is no old set. Later the old one is switched off
        // before it is destroyed, so that its controls can't take touches or draw shapes beside
        // the new ones.
        if (set) {
            set->setActive(false);
            engine::destroy(set);
        }
        set = engine::GameObject::create("Set", controls);
        // The object names matter: they match the keys the tests store a layout under. The three
        // pointers are replaced here, so one copied before make() must not be used after it.
        stick = engine::GameObject::create("Joystick", set)->addComponent<touch::Joystick>();
        fire = engine::GameObject::create("FireButton", set)->addComponent<touch::FireButton>();
        look = engine::GameObject::create("LookArea", set)->addComponent<touch::LookArea>();
    }
    // Press, movement and release each get their own frame, and the movement arrives as two
    // events: a drag by 30 reports 15 and then 30.
    void drag(Vec2 from, Vec2 by) {
        engine::pushPointerEvent({1, Phase::Down, from});
        frames(1);
        engine::pushPointerEvent({1, Phase::Move, from + by * 0.5f});
        engine::pushPointerEvent({1, Phase::Move, from + by});
        frames(1);
        engine::pushPointerEvent({1, Phase::Up, from + by});
        frames(1);
    }
    touch::TouchSystem& system() { return *touch::TouchSystem::current(); }

    engine::GameObject* controls;
    engine::GameObject* set = nullptr;
    touch::Joystick* stick;
    touch::FireButton* fire;
    touch::LookArea* look;
};

TEST_F(TouchLayoutTest, InTheEditorADragMovesTheControlAndPlaysNothing) {
    frames(1);
    system().beginEditing(nullptr);
    const Vec2 before = fire->pixels();
    engine::input() = {};
    // The drag is spelled out here because the input has to be looked at while the finger is still
    // down; after the release fireHeld would be false anyway.
    engine::pushPointerEvent({1, Phase::Down, before});
    frames(1);
    engine::pushPointerEvent({1, Phase::Move, before + Vec2(-80, -40)});
    frames(1);
    EXPECT_FALSE(engine::input().fireHeld) << "a control being placed does not fire";
    EXPECT_EQ(engine::input().look, Vec2(0, 0)) << "nor look";
    engine::pushPointerEvent({1, Phase::Up, before + Vec2(-80, -40)});
    frames(1);
    EXPECT_EQ(system().selected(), fire);
    EXPECT_NEAR(fire->pixels().x, before.x - 80, 0.5f);
    EXPECT_NEAR(fire->pixels().y, before.y - 40, 0.5f);
    EXPECT_EQ(system().dragsDone(), 1);
    // Dragged over the editor's own buttons, a control does not take their taps.
    EXPECT_EQ(engine::ui::UiSystem::get()->raycast(fire->pixels()), nullptr);
}

TEST_F(TouchLayoutTest, AFloatingStickIsPickedUpByItsCircleOnlyAndTheLookAreaByWhatIsLeft) {
    frames(1);
    system().beginEditing(nullptr);
    stick->floating = true;
    // Inside the stick's landing zone but well away from its drawn circle: the look area is not
    // there either, so nothing is picked up.
    const Vec2 zone = touch::screenPoint({0.45f, 0.35f});
    // These two checks make sure the point tells playing from editing: a floating stick takes it
    // in play but not in the editor. Otherwise the drag below would prove nothing.
    ASSERT_TRUE(stick->accepts(zone));
    ASSERT_FALSE(stick->acceptsInEditor(zone));
    drag(zone, {30, 0});
    EXPECT_EQ(system().selected(), nullptr);
    drag(stick->originPixels(), {30, 0});
    EXPECT_EQ(system().selected(), stick);
    // Dragged left, the look area's edge goes left: it takes fingers further in.
    const Vec2 edge = touch::screenPoint({look->area.x - 0.05f, 0.2f});
    ASSERT_FALSE(look->accepts(edge));
    // The drag has to carry the edge past the point tested. On a 1280 by 720 screen without
    // insets, for example, it goes 216 pixels left, and the point lies 64 pixels outside the old
    // edge.
    drag(touch::screenPoint({0.7f, 0.2f}), {-touch::screenLength(0.3f), 0});
    EXPECT_EQ(system().selected(), look);
    EXPECT_TRUE(look->accepts(edge));
}

TEST_F(TouchLayoutTest, MissionControlsComeUpWhereTheStoredLayoutPutThemAndFadeAsStored) {
    frames(1);
    // Measured before anything is stored, as the base for the comparisons below.
    const Vec2 home = fire->pixels();
    const float homeRadius = fire->radiusPixels();
    TouchLayout l;
    l.set("FireButton", {{-0.1f, -0.05f}, 1.5f, 0.4f});
    l.store();
    TouchLayout::setFloating(false);
    // Storing alone is not what moves the controls here; the new set reads the layout as it comes
    // up.
    make();
    frames(1);
    const float shorter = touch::screenLength(1);
    // Both axes count in the shorter side of the screen: with 720 pixels there, the button goes 72
    // left and 36 up.
    EXPECT_NEAR(fire->pixels().x, home.x - 0.1f * shorter, 0.5f);
    EXPECT_NEAR(fire->pixels().y, home.y - 0.05f * shorter, 0.5f);
    EXPECT_NEAR(fire->radiusPixels(), homeRadius * 1.5f, 0.5f);
    // 1.4 old radii from the middle is outside the old circle and inside the new one of 1.5.
    EXPECT_TRUE(fire->accepts(fire->pixels() + Vec2(homeRadius * 1.4f, 0))) << "takes touches on its larger circle";
    EXPECT_FALSE(stick->floating);
    bool faded = false;
    for (const auto& s : system().shapes())
        if (s.kind == touch::TouchShape::Kind::FireButton) faded = std::abs(s.opacity - 0.4f) < 1e-3f;
    EXPECT_TRUE(faded);

    // Reset also brings back the floating stick, which was stored apart from the layout text.
    TouchLayout::reset();
    make();
    frames(1);
    EXPECT_NEAR(fire->pixels().x, home.x, 0.5f);
    EXPECT_NEAR(fire->radiusPixels(), homeRadius, 0.5f);
    EXPECT_TRUE(stick->floating);
}

TEST_F(TouchLayoutTest, AnInterfaceButtonMovesByTheShorterSideAndGrowsAboutItsMiddle) {
    TouchLayout l;
    l.set("ReloadButton", {{-0.1f, -0.2f}, 1.5f, 0.5f});
    l.store();
    auto* hud = engine::ui::createCanvas("HUD", {1280, 720});
    auto* o = engine::GameObject::create("ReloadButton", hud);
    // Kept inactive until the rectangle is filled in, so the placement finds its final values when
    // the object is switched on.
    o->setActive(false);
    auto& r = engine::ui::RectTransform::of(*o);
    r.anchorMin = r.anchorMax = r.pivot = {1, 0}; // the bottom-right corner, as RELOAD is
    r.anchoredPosition = {-24, 92};
    r.sizeDelta = {130, 88};
    o->addComponent<touch::TouchLayoutPlacement>();
    o->setActive(true);
    // Its middle was at (-89, 136) from the corner; it goes 72 units left and 144 up, and stays the
    // middle of a rectangle half as large again.
    const Vec2 middle = r.anchoredPosition + (Vec2{0.5f, 0.5f} - r.pivot) * r.sizeDelta;
    // The moves are 0.1 and 0.2 of the canvas's 720 units. The layout's y grows downwards and the
    // canvas's upwards, so -0.2 becomes +144.
    EXPECT_NEAR(middle.x, -89 - 72, 0.01f);
    EXPECT_NEAR(middle.y, 136 + 144, 0.01f);
    // With the pivot in the corner, growing from 130 to 195 would by itself push the middle 32.5
    // units left, so the position has to make up for it: x ends at -63.5, not -96.
    EXPECT_NEAR(r.sizeDelta.x, 195, 0.01f);
    // The test never adds this group itself; it comes with the placement, which fades the button
    // through it.
    ASSERT_TRUE(o->getComponent<engine::ui::CanvasGroup>());
    EXPECT_FLOAT_EQ(o->getComponent<engine::ui::CanvasGroup>()->alpha, 0.5f);
}

} // namespace
