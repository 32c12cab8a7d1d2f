#include "packages/touch/FireButton.h"
#include "packages/touch/Joystick.h"
#include "packages/touch/LookArea.h"
#include "packages/touch/TouchButton.h"
#include "packages/touch/TouchSystem.h"

#include "engine/core/Screen.h"
#include "engine/device/Device.h"
#include "engine/input/Pointer.h"
#include "engine/scene/SceneManager.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

namespace {

using engine::PointerEvent;
using engine::Vec2;
using Phase = PointerEvent::Phase;

// What the game saw of the input state in each frame's update.
class InputWitness : public engine::Component {
  public:
    // Whole copies, not references: the input state is global and changes from frame to frame, so
    // a press that lasts one frame has to be recorded when it is seen.
    std::vector<engine::InputState> frames;
    void update() override { frames.push_back(engine::input()); }
    // Needs at least one frame() beforehand, as back() on an empty vector is undefined.
    const engine::InputState& last() const { return frames.back(); }
    Vec2 lookSum() const {
        Vec2 s{0, 0};
        for (auto& f : frames)
            s += f.look;
        return s;
    }
};

class TouchControlsTest : public testing_support::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The input state is global, so it is cleared before each test and once more afterwards; a
        // held button would otherwise leak into the next one.
        engine::input() = {};
        auto* overlay = engine::GameObject::create("TouchControls");
        stickObject = engine::GameObject::create("Joystick", overlay);
        stick = stickObject->addComponent<touch::Joystick>();
        fireObject = engine::GameObject::create("FireButton", overlay);
        fire = fireObject->addComponent<touch::FireButton>();
        look = engine::GameObject::create("LookArea", overlay)->addComponent<touch::LookArea>();
        reload = engine::GameObject::create("Reload", overlay)->addComponent<touch::TouchButton>();
        reload->action = touch::TouchAction::Reload;
        // Centers are fractions of the usable screen, not pixels; px() converts them.
        reload->center = {0.72f, 0.84f};
        weapon = engine::GameObject::create("Weapon", overlay)->addComponent<touch::TouchButton>();
        weapon->action = touch::TouchAction::SwitchWeapon;
        weapon->center = {0.86f, 0.42f};
        witness = engine::GameObject::create("Witness")->addComponent<InputWitness>();
    }
    // The base tear-down goes first, so that whatever it still writes to the input is wiped by the
    // reset that follows.
    void TearDown() override {
        RuntimeFixture::TearDown();
        engine::input() = {};
    }

    static Vec2 px(Vec2 fraction) { return touch::screenPoint(fraction); }
    // The joystick's radius in pixels. Dragging this far from the origin gives full deflection.
    float stickRadius() const { return touch::screenLength(stick->radius); }
    // Only queues the event; nothing reacts until the next frame(). Several events queued before
    // one frame are handled together in it.
    void touchEvent(int id, Phase phase, Vec2 at, bool mouse = false) {
        engine::pushPointerEvent({id, phase, at, mouse});
    }
    void frame() { rt->tick(1.0 / 60); }

    engine::GameObject *stickObject, *fireObject;
    touch::Joystick* stick;
    touch::FireButton* fire;
    touch::LookArea* look;
    touch::TouchButton *reload, *weapon;
    InputWitness* witness;
};

// Offsets are in pixels with a radius of 100 and a dead zone of 0.1. What lies beyond the dead
// zone is stretched to the full range, so 55 gives (0.55 - 0.1) / 0.9 = 0.5, and movement starts
// from 0 at the zone's edge without a jump.
TEST(JoystickValue, DeadZoneClampAndScreenYFlip) {
    struct Case {
        Vec2 offset;
        Vec2 expected;
    } cases[] = {
        {{0, 0}, {0, 0}},      {{5, 0}, {0, 0}},     {{10, 0}, {0, 0}},    // inside the 0.1 dead zone
        {{100, 0}, {1, 0}},    {{55, 0}, {0.5f, 0}}, {{0, -100}, {0, 1}},  // up on screen is forward
        {{0, 55}, {0, -0.5f}}, {{300, 0}, {1, 0}},   {{-300, 0}, {-1, 0}}, // clamped at the rim
    };
    for (const auto& c : cases) {
        const Vec2 v = touch::joystickValue(c.offset, 100, 0.1f);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(v.y, c.expected.y, 1e-5) << c.offset.x << "," << c.offset.y;
    }
    // A radius of 0 gives no movement, where dividing by it would give no usable number.
    EXPECT_EQ(touch::joystickValue({50, 50}, 0, 0.1f), Vec2(0, 0));
}

TEST(JoystickValue, SmoothInEveryDirection) {
    for (int deg = 0; deg < 360; deg += 15) {
        const float a = static_cast<float>(deg) * std::numbers::pi_v<float> / 180;
        // The y offset is negated because screen y grows downwards. At 70 of 100 pixels the length
        // should be (0.7 - 0.1) / 0.9, about 0.667, at each angle; a dead zone applied to x and y
        // separately would bend the direction.
        const Vec2 v = touch::joystickValue({70 * std::cos(a), -70 * std::sin(a)}, 100, 0.1f);
        EXPECT_NEAR(glm::length(v), (0.7f - 0.1f) / 0.9f, 1e-5) << deg;
        // The expected angle goes through atan2 too, which brings both sides into the same range;
        // deg runs to 345, while atan2 stops at half a turn.
        EXPECT_NEAR(std::atan2(v.y, v.x), std::atan2(std::sin(a), std::cos(a)), 1e-4) << deg;
    }
}

TEST_F(TouchControlsTest, DragOnTheJoystickMovesAndLiftingStops) {
    const Vec2 land = px({0.2f, 0.7f});
    touchEvent(1, Phase::Down, land);
    frame();
    EXPECT_EQ(witness->last().move, Vec2(0, 0)); // floating: the origin is where the thumb landed
    EXPECT_EQ(stick->originPixels(), land);
    touchEvent(1, Phase::Move, land + Vec2(stickRadius(), 0));
    frame();
    EXPECT_NEAR(witness->last().move.x, 1, 1e-5);
    EXPECT_NEAR(witness->last().move.y, 0, 1e-5);
    // Three radii up: the value stays at 1 and the knob stops at the rim, while the origin remains
    // where the thumb landed.
    touchEvent(1, Phase::Move, land + Vec2(0, -stickRadius() * 3));
    frame();
    EXPECT_NEAR(witness->last().move.y, 1, 1e-5);
    EXPECT_NEAR(glm::distance(stick->knobPixels(), stick->originPixels()), stickRadius(),
                1e-3); // knob on the rim
    // No event is queued for this frame, so the stick must remember its deflection.
    frame();
    EXPECT_NEAR(witness->last().move.y, 1, 1e-5); // held still: the movement holds
    touchEvent(1, Phase::Up, land + Vec2(0, -stickRadius() * 3));
    frame();
    EXPECT_EQ(witness->last().move, Vec2(0, 0));
}

TEST_F(TouchControlsTest, UntouchedControlsLeaveTheOtherInputsAlone) {
    // The keyboard's movement and a held mouse button come from the input system before the touches.
    engine::input().move = {0, 1};
    // Stands in for a mouse button held down. Controls without a finger must leave such values as
    // they are, not write zeros over them.
    engine::input().fireHeld = true;
    frame();
    EXPECT_EQ(witness->last().move, Vec2(0, 1));
    EXPECT_TRUE(witness->last().fireHeld);
}

TEST_F(TouchControlsTest, FixedJoystickTakesOnlyTouchesOnItsCircle) {
    stick->floating = false;
    // A floating stick could start here, but the fixed one ignores a landing outside its circle.
    touchEvent(1, Phase::Down, px({0.4f, 0.5f}));
    frame();
    EXPECT_FALSE(stick->held());
    touchEvent(1, Phase::Up, px({0.4f, 0.5f}));
    const Vec2 c = px(stick->center);
    // Half a radius to the right of the fixed center counts at once, since the origin is the
    // center and not the landing point. With a dead zone of 0.1 that would be (0.5 - 0.1) / 0.9 =
    // 0.44, above the bound of 0.3.
    touchEvent(2, Phase::Down, c + Vec2(stickRadius() * 0.5f, 0));
    frame();
    ASSERT_TRUE(stick->held());
    EXPECT_EQ(stick->originPixels(), c);
    EXPECT_GT(witness->last().move.x, 0.3f);
}

TEST_F(TouchControlsTest, FireWhileHeld) {
    const Vec2 f = px(fire->center);
    touchEvent(3, Phase::Down, f);
    frame();
    EXPECT_TRUE(witness->last().fireHeld);
    EXPECT_TRUE(witness->last().firePressed);
    frame();
    EXPECT_TRUE(witness->last().fireHeld);
    EXPECT_FALSE(witness->last().firePressed);       // pressed only on the frame it went down
    touchEvent(3, Phase::Move, f + Vec2(200, -200)); // sliding off keeps firing: the finger keeps its control
    frame();
    EXPECT_TRUE(witness->last().fireHeld);
    // ... and the same thumb aims while it fires.
    EXPECT_NEAR(witness->last().look.x, 200 * look->sensitivity, 1e-3);
    EXPECT_NEAR(witness->last().look.y, 200 * look->sensitivity, 1e-3);
    touchEvent(3, Phase::Up, f);
    frame();
    EXPECT_FALSE(witness->last().fireHeld);
}

// A drag turns by its length in points, whatever the screen's density: the same thumb movement on
// a phone at three drawing pixels a point covers three times the pixels.
TEST_F(TouchControlsTest, LookTurnsByPointsDraggedAtAnyDensity) {
    for (const float density : {1.0f, 2.0f, 3.0f, 0.5f}) {
        SCOPED_TRACE(density);
        engine::Screen::setPixelsPerPoint(density);
        witness->frames.clear();
        const Vec2 from = px({0.7f, 0.3f});
        touchEvent(1, Phase::Down, from);
        frame();
        touchEvent(1, Phase::Move, from + Vec2(100, 40) * density);
        frame();
        touchEvent(1, Phase::Up, from + Vec2(100, 40) * density);
        frame();
        EXPECT_NEAR(witness->lookSum().x, 100 * look->sensitivity, 1e-3);
        EXPECT_NEAR(witness->lookSum().y, -40 * look->sensitivity, 1e-3);
    }
    engine::Screen::setPixelsPerPoint(1);
}

// A finger that lands on a button presses it and, once it slides off, looks like any look finger;
// a slide that stays on the button turns nothing. The button is let go, so it presses once.
TEST_F(TouchControlsTest, AFingerSlidingOffAButtonLooks) {
    const Vec2 r = px(reload->center);
    const float radius = touch::screenLength(reload->radius);
    touchEvent(5, Phase::Down, r);
    frame();
    EXPECT_TRUE(witness->last().reloadPressed);
    touchEvent(5, Phase::Move, r + Vec2(radius * 0.5f, 0));
    frame();
    EXPECT_EQ(witness->last().look, Vec2(0, 0));
    EXPECT_TRUE(reload->held());
    touchEvent(5, Phase::Move, r + Vec2(radius * 2, 0));
    frame();
    EXPECT_GT(witness->last().look.x, 0);
    EXPECT_FALSE(reload->held());
    EXPECT_EQ(look->finger(), 5);
    touchEvent(5, Phase::Move, r + Vec2(radius * 2 + 60, 0));
    frame();
    EXPECT_NEAR(witness->last().look.x, 60 * look->sensitivity, 1e-3);
    EXPECT_FALSE(witness->last().reloadPressed);
    touchEvent(5, Phase::Up, r + Vec2(radius * 2 + 60, 0));
    frame();
    EXPECT_FALSE(look->held());
    // The look area is free again for a finger of its own.
    touchEvent(6, Phase::Down, px({0.7f, 0.3f}));
    frame();
    EXPECT_EQ(look->finger(), 6);
}

// The look area holds one finger: while another finger looks, a thumb on FIRE only fires, and it
// starts to aim from where it is once the look area is free.
TEST_F(TouchControlsTest, FireLooksOnlyWhileTheLookAreaIsFree) {
    const Vec2 other = px({0.6f, 0.2f});
    touchEvent(1, Phase::Down, other);
    frame();
    const Vec2 f = px(fire->center);
    touchEvent(3, Phase::Down, f);
    touchEvent(3, Phase::Move, f + Vec2(30, 0));
    frame();
    EXPECT_TRUE(witness->last().fireHeld);
    EXPECT_EQ(witness->last().look, Vec2(0, 0)); // the look area already follows finger 1
    EXPECT_EQ(look->finger(), 1);
    touchEvent(1, Phase::Up, other);
    frame();
    touchEvent(3, Phase::Move, f + Vec2(50, 0));
    frame();
    EXPECT_NEAR(witness->last().look.x, 20 * look->sensitivity, 1e-3);
    touchEvent(3, Phase::Up, f + Vec2(50, 0));
    frame();
    EXPECT_FALSE(witness->last().fireHeld);
    EXPECT_FALSE(look->held());
}

TEST_F(TouchControlsTest, AQuickTapWithinOneFramePressesFireOnce) {
    const Vec2 f = px(fire->center);
    touchEvent(3, Phase::Down, f);
    // Down and up reach the same tick. The press must still be reported for that frame even though
    // the finger is already gone, and it must not come back in the next one.
    touchEvent(3, Phase::Up, f);
    frame();
    EXPECT_TRUE(witness->last().firePressed);
    EXPECT_FALSE(witness->last().fireHeld);
    frame();
    EXPECT_FALSE(witness->last().firePressed);
}

// With a notch the controls move into the safe area, where they are drawn and where fingers find them.
TEST_F(TouchControlsTest, ControlsStayInTheSafeArea) {
    // The insets are left, top, right and bottom, as the two corner checks below show: fraction 0
    // begins at x = 90, fraction 1 ends 40 short of the right edge and 20 short of the bottom.
    engine::Device::setSafeAreaInsets({90, 0, 40, 20});
    const int w = engine::Screen::width(), h = engine::Screen::height();
    EXPECT_EQ(px({0, 0}), Vec2(90, 0));
    EXPECT_EQ(px({1, 1}), Vec2(w - 40, h - 20));
    // The whole circle has to fit, so the radius is taken into account along with the center.
    for (const auto& shape : engine::Runtime::current().system<touch::TouchSystem>()->shapes()) {
        EXPECT_GE(shape.center.x - shape.radius, 90);
        EXPECT_LE(shape.center.x + shape.radius, w - 40);
        EXPECT_LE(shape.center.y + shape.radius, h - 20);
    }
    touchEvent(3, Phase::Down, px(fire->center));
    frame();
    EXPECT_TRUE(witness->last().fireHeld);
    touchEvent(3, Phase::Up, px(fire->center));
    frame();
    // The insets are static device state and would shift the controls of later tests if left in
    // place.
    engine::Device::setSafeAreaInsets({});
}

TEST_F(TouchControlsTest, MoveAndLookWithTwoFingersAtOnce) {
    look->sensitivity = 0.2f;
    const Vec2 thumb = px({0.2f, 0.7f}), other = px({0.7f, 0.4f});
    touchEvent(1, Phase::Down, thumb);
    touchEvent(2, Phase::Down, other);
    frame();
    // Both fingers move before one tick, so movement and look have to come out of the same frame.
    touchEvent(1, Phase::Move, thumb + Vec2(0, -stickRadius()));
    touchEvent(2, Phase::Move, other + Vec2(50, -10));
    frame();
    EXPECT_NEAR(witness->last().move.y, 1, 1e-5);
    // Look is the drag in pixels times the sensitivity: 50 * 0.2 = 10 across. The drag of -10 in y
    // gives +2, because screen y is flipped.
    EXPECT_NEAR(witness->last().look.x, 10, 1e-4);
    EXPECT_NEAR(witness->last().look.y, 2, 1e-4); // dragging up pitches up
    // A palm landing on the look area while it is held turns nothing, and the thumb keeps moving.
    touchEvent(3, Phase::Down, px({0.9f, 0.2f}));
    touchEvent(3, Phase::Move, px({0.6f, 0.9f}));
    frame();
    EXPECT_EQ(witness->last().look, Vec2(0, 0));
    EXPECT_NEAR(witness->last().move.y, 1, 1e-5);
    // The look finger wandering onto the left half still looks; it never becomes the stick.
    touchEvent(2, Phase::Move, px({0.2f, 0.4f}));
    frame();
    // Going from 0.7 to 0.2 of the width is a long drag to the left, hence the clearly negative
    // value.
    EXPECT_LT(witness->last().look.x, -1);
    EXPECT_EQ(stick->finger(), 1);
}

TEST_F(TouchControlsTest, SecondFingerOnAHeldStickIsIgnored) {
    const Vec2 thumb = px({0.2f, 0.7f});
    touchEvent(1, Phase::Down, thumb);
    // Landing and dragging are queued together, so the stick takes the finger and its deflection
    // in one tick.
    touchEvent(1, Phase::Move, thumb + Vec2(stickRadius(), 0));
    // This finger lands on the stick's side while the stick is taken. It must neither replace the
    // first finger nor fall through to the look area.
    touchEvent(2, Phase::Down, px({0.3f, 0.8f}));
    touchEvent(2, Phase::Move, px({0.1f, 0.4f}));
    frame();
    EXPECT_EQ(stick->finger(), 1);
    EXPECT_NEAR(witness->last().move.x, 1, 1e-5);
    EXPECT_EQ(witness->last().look, Vec2(0, 0));
}

TEST_F(TouchControlsTest, HiddenJoystickGivesNoMovement) {
    const Vec2 thumb = px({0.2f, 0.7f});
    touchEvent(1, Phase::Down, thumb);
    touchEvent(1, Phase::Move, thumb + Vec2(stickRadius(), 0));
    frame();
    ASSERT_GT(witness->last().move.x, 0.9f);
    stickObject->setActive(false); // the mission hides it with a thumb on it
    // Checked before another tick: hiding the stick clears the movement at once, so the player
    // does not walk on.
    EXPECT_EQ(engine::input().move, Vec2(0, 0));
    // The old finger goes on dragging, and further down a new one lands; neither may move the
    // player while the stick is inactive.
    touchEvent(1, Phase::Move, thumb + Vec2(0, -stickRadius()));
    frame();
    EXPECT_EQ(witness->last().move, Vec2(0, 0));
    touchEvent(1, Phase::Up, thumb);
    touchEvent(2, Phase::Down, thumb);
    touchEvent(2, Phase::Move, thumb + Vec2(stickRadius(), 0));
    frame();
    EXPECT_EQ(witness->last().move, Vec2(0, 0));
    EXPECT_EQ(witness->last().look, Vec2(0, 0)); // a touch on the left half doesn't become a look either
    for (const auto& s : touch::TouchSystem::current()->shapes())
        EXPECT_NE(s.kind, touch::TouchShape::Kind::JoystickBase);
}

TEST_F(TouchControlsTest, HidingTheFireButtonStopsFiring) {
    touchEvent(4, Phase::Down, px(fire->center));
    frame();
    ASSERT_TRUE(witness->last().fireHeld);
    // Hidden with the finger still down and no up event sent, so the release has to come from the
    // button going inactive.
    fireObject->setActive(false);
    frame();
    EXPECT_FALSE(witness->last().fireHeld);
}

TEST_F(TouchControlsTest, WeaponAndReloadButtonsPressOnce) {
    // The two buttons are pressed by different fingers in the same tick, and neither press may
    // hide the other.
    touchEvent(5, Phase::Down, px(reload->center));
    touchEvent(6, Phase::Down, px(weapon->center));
    frame();
    EXPECT_TRUE(witness->last().reloadPressed);
    EXPECT_TRUE(witness->last().switchWeaponPressed);
    EXPECT_FALSE(witness->last().fireHeld);
    // Both fingers are still down here. These actions are reported on the frame of landing and do
    // not repeat while held.
    frame();
    EXPECT_FALSE(witness->last().reloadPressed);
    EXPECT_FALSE(witness->last().switchWeaponPressed);
    EXPECT_EQ(witness->last().look, Vec2(0, 0)); // buttons sit on the look area but win the finger
}

TEST_F(TouchControlsTest, OverlayHidesForAControllerAndReturnsOnTheNextTouch) {
    auto* sys = touch::TouchSystem::current();
    EXPECT_TRUE(sys->overlayShown());
    EXPECT_FALSE(sys->shapes().empty());
    // Set by hand in place of real controller input; the touch system reads the flag in the next
    // tick and hides the overlay.
    engine::input().controllerActive = true; // the input system saw the controller
    frame();
    EXPECT_FALSE(sys->overlayShown());
    EXPECT_TRUE(sys->shapes().empty());
    // A frame without events must not bring the overlay back; that takes a touch.
    frame();
    EXPECT_FALSE(sys->overlayShown());
    touchEvent(1, Phase::Down, px(fire->center));
    frame();
    EXPECT_TRUE(sys->overlayShown());
    // The touch also clears the controller flag, which would otherwise hide the overlay again in a
    // later frame.
    EXPECT_FALSE(engine::input().controllerActive);
    EXPECT_TRUE(witness->last().fireHeld); // the touch that brings it back acts too
}

TEST_F(TouchControlsTest, MouseIsLeftToTheInputSystem) {
    // Marked as a mouse event, so the touch controls pass it by although it lies on the fire
    // button.
    touchEvent(0, Phase::Down, px(fire->center), true);
    frame();
    EXPECT_FALSE(witness->last().fireHeld);
    touch::TouchSystem::current()->mouseActsAsTouch = true;
    // The press is sent anew because the first one was not taken by any control.
    touchEvent(0, Phase::Down, px(fire->center), true);
    frame();
    EXPECT_TRUE(witness->last().fireHeld);
}

TEST_F(TouchControlsTest, ShapesFollowTheControls) {
    const Vec2 thumb = px({0.3f, 0.6f});
    touchEvent(1, Phase::Down, thumb);
    touchEvent(1, Phase::Move, thumb + Vec2(10, 0));
    frame();
    int bases = 0, fires = 0, buttons = 0;
    for (const auto& s : touch::TouchSystem::current()->shapes()) {
        if (s.kind == touch::TouchShape::Kind::JoystickBase) {
            ++bases;
            // The base is drawn where the thumb landed, not at the stick's resting center, and the
            // 10 pixel drag does not pull it along.
            EXPECT_EQ(s.center, thumb);
            EXPECT_TRUE(s.pressed);
        }
        if (s.kind == touch::TouchShape::Kind::FireButton) ++fires;
        if (s.kind == touch::TouchShape::Kind::Button) {
            ++buttons;
            EXPECT_FALSE(s.label.empty());
        }
    }
    EXPECT_EQ(bases, 1);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(buttons, 2);
}

} // namespace

namespace {

// The game scenes place the overlay from its template; the mission shows and hides its joystick and
// fire button by these names.
class TouchTemplateTest : public testing_support::RuntimeFixture {};

TEST_F(TouchTemplateTest, TemplateLaysOutEveryControl) {
    engine::input() = {};
    const std::string source = std::string(GSA_SOURCE_ROOT) + "/scenes/templates/touch/TouchControls.json";
    std::ifstream in(source);
    ASSERT_TRUE(in);
    // Copies the template from the source tree into the test's assets, where the scene below finds
    // it by its short name. The test thus checks the real layout and not a copy kept here.
    assets.write("scenes/templates/touch/TouchControls.json",
                 std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    scene("Play", R"({"objects": [{"template": "touch/TouchControls"}]})");
    ASSERT_TRUE(rt->sceneManager().load("Play"));
    auto* root = rt->activeScene().findRoot("TouchControls");
    ASSERT_TRUE(root);
    auto* stick = root->findChild("Joystick")->getComponent<touch::Joystick>();
    auto* fire = root->findChild("FireButton")->getComponent<touch::FireButton>();
    ASSERT_TRUE(stick && fire);
    ASSERT_TRUE(root->findChild("LookArea")->getComponent<touch::LookArea>());
    EXPECT_EQ(root->findChild("ReloadButton")->getComponent<touch::TouchButton>()->action,
              touch::TouchAction::Reload);
    EXPECT_EQ(root->findChild("SwitchWeaponButton")->getComponent<touch::TouchButton>()->action,
              touch::TouchAction::SwitchWeapon);

    // Every control can be reached where it is drawn, none covers another.
    auto shapes = touch::TouchSystem::current()->shapes();
    ASSERT_EQ(shapes.size(), 5u); // stick base and knob, fire, two buttons
    // Compares each pair once. Two circles are apart when their centers are further from each
    // other than the sum of their radii. Pairs with the base are skipped, but the knob is still
    // compared with the other controls.
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size(); ++j) {
            if (shapes[i].kind == touch::TouchShape::Kind::JoystickBase ||
                shapes[j].kind == touch::TouchShape::Kind::JoystickBase)
                continue; // the knob rests on its base
            EXPECT_GT(glm::distance(shapes[i].center, shapes[j].center), shapes[i].radius + shapes[j].radius);
        }
    // Both fingers go down before a single tick, which shows that the placed controls work
    // together and not just that they exist.
    engine::pushPointerEvent({1, Phase::Down, touch::screenPoint(fire->center)});
    const Vec2 thumb = touch::screenPoint(stick->center);
    engine::pushPointerEvent({2, Phase::Down, thumb});
    engine::pushPointerEvent({2, Phase::Move, thumb + Vec2(0, -touch::screenLength(stick->radius))});
    rt->tick(1.0 / 60);
    EXPECT_TRUE(fire->held());
    EXPECT_TRUE(engine::input().fireHeld);
    EXPECT_NEAR(engine::input().move.y, 1, 1e-5);
    // This fixture has no tear-down of its own that resets the input, so the held fire and
    // movement are cleared here.
    engine::input() = {};
}

} // namespace
