// Touch controls and the game's interface share the fingers: the interface's hit testing decides
// who takes a finger, and the overlay draws the controls where they take touches.
#include "packages/mediation/Mediation.h"
#include "packages/touch/FireButton.h"
#include "packages/touch/Joystick.h"
#include "packages/touch/LookArea.h"
#include "packages/touch/TouchSystem.h"

#include "engine/input/Pointer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::PointerEvent;
using engine::Vec2;
using Phase = PointerEvent::Phase;

// Fixture for fingers that could land on either a touch control or a game button. Each test gets
// its own three controls and an empty HUD canvas, queues pointer events, runs frames, then reads
// the controls, the shared input state and the recorded clicks.
class TouchInterfaceTest : public testing_support::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The input state is global and outlives a test, so it is cleared here and again after the
        // runtime is gone. The overlay test, for one, ends with controllerActive set.
        engine::input() = {};
        auto* controls = engine::GameObject::create("TouchControls");
        stick = engine::GameObject::create("Joystick", controls)->addComponent<touch::Joystick>();
        fire = engine::GameObject::create("FireButton", controls)->addComponent<touch::FireButton>();
        look = engine::GameObject::create("LookArea", controls)->addComponent<touch::LookArea>();
        hud = engine::ui::createCanvas("HUD", {1280, 720});
    }
    void TearDown() override {
        RuntimeFixture::TearDown();
        engine::input() = {};
    }
    // A button of the game's interface, centred on a screen point (pixels, top-left origin).
    engine::ui::Button* hudButton(const std::string& name, Vec2 at, Vec2 size = {120, 80}) {
        auto* o = engine::GameObject::create(name, hud);
        // Within this method rt is the button's rect and hides the fixture's runtime of the same
        // name.
        auto& rt = engine::ui::RectTransform::of(*o);
        // Both anchors sit in the canvas's bottom-left corner, so the position counts upwards from
        // there: a point 100 pixels below the top of a 720 pixel screen becomes y = 620.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.anchoredPosition = {at.x, engine::Screen::height() - at.y}; // the HUD canvas is 1280 x 720 too
        rt.sizeDelta = size;
        // The Image is the graphic that hit testing finds; a test below clears its raycastTarget
        // to let fingers through.
        o->addComponent<engine::ui::Image>();
        auto* b = o->addComponent<engine::ui::Button>();
        // The name is captured by value because the listener runs long after this call has
        // returned.
        b->onClick.addListener([this, name] { clicked.push_back(name); });
        return b;
    }
    // Puts a finger down at `at` and drags it 60 pixels right; returns the frame's movement.
    Vec2 drag(int id, Vec2 at) {
        // Both events are queued before the tick, so one frame sees the press and the drag. The
        // movement is read before the finger lifts, and the last frame handles the release so that
        // no finger stays down for the caller.
        engine::pushPointerEvent({id, Phase::Down, at});
        engine::pushPointerEvent({id, Phase::Move, at + Vec2(60, 0)});
        rt->tick(1.0 / 60);
        const Vec2 seen = engine::input().move;
        engine::pushPointerEvent({id, Phase::Up, at + Vec2(60, 0)});
        frames(1);
        return seen;
    }

    touch::Joystick* stick;
    touch::FireButton* fire;
    touch::LookArea* look;
    // The parent that hudButton gives its buttons; a test swaps it for a moment to fill another
    // canvas.
    engine::GameObject* hud;
    // Names of the clicked buttons, in click order.
    std::vector<std::string> clicked;
};

TEST_F(TouchInterfaceTest, FingerOnAShownRaycastTargetStartsNoJoystickAndNoLook) {
    const Vec2 left = touch::screenPoint({0.2f, 0.6f}), right = touch::screenPoint({0.7f, 0.3f});
    auto* onStick = hudButton("Map", left);
    auto* onLook = hudButton("Pause", right);
    // The cases run in order on the same two buttons, and each arrange starts from the state the
    // previous one left. Reordering them would change what they test.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool blocked;
    } cases[] = {
        {"shown buttons take the fingers", [] {}, true},
        {"hidden buttons let them through",
         [&] {
             onStick->gameObject().setActive(false);
             onLook->gameObject().setActive(false);
         },
         false},
        {"graphics that are no raycast target let them through",
         [&] {
             // Shows the buttons again after the previous case, so that the cleared raycastTarget
             // is the only thing letting fingers through.
             for (auto* b : {onStick, onLook}) {
                 b->gameObject().setActive(true);
                 b->gameObject().getComponent<engine::ui::Image>()->raycastTarget = false;
             }
         },
         false},
        {"a canvas without a raycaster lets them through",
         [&] {
             // Makes the images targets again, which leaves the disabled raycaster as the only
             // difference from the first case.
             for (auto* b : {onStick, onLook})
                 b->gameObject().getComponent<engine::ui::Image>()->raycastTarget = true;
             hud->getComponent<engine::ui::GraphicRaycaster>()->setEnabled(false);
         },
         false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        engine::pushPointerEvent({1, Phase::Down, left});
        // Screen y grows downwards, so a negative offset of one full radius pushes the stick all
        // the way up, which is read as move.y = 1.
        engine::pushPointerEvent({1, Phase::Move, left + Vec2(0, -touch::screenLength(stick->radius))});
        engine::pushPointerEvent({2, Phase::Down, right});
        frames(1);
        // The second finger moves a frame after it went down, while the first sends nothing new;
        // the stick has to keep its deflection through this frame.
        engine::pushPointerEvent({2, Phase::Move, right + Vec2(50, 0)});
        rt->tick(1.0 / 60);
        const Vec2 move = engine::input().move;
        EXPECT_EQ(stick->held(), !c.blocked);
        EXPECT_EQ(look->held(), !c.blocked);
        if (c.blocked)
            EXPECT_EQ(move, Vec2(0, 0));
        else
            EXPECT_NEAR(move.y, 1, 1e-5);
        // The first finger lifts at the point where it went down, back on its button, so the
        // blocked case completes a click. Both fingers are released before the next case begins.
        engine::pushPointerEvent({1, Phase::Up, left});
        engine::pushPointerEvent({2, Phase::Up, right});
        frames(1);
    }
    // The fingers that the buttons took pressed them, and only then.
    EXPECT_EQ(clicked, (std::vector<std::string>{"Map", "Pause"}));
}

TEST_F(TouchInterfaceTest, AFingerKeepsItsControlWhenItSlidesOntoTheInterface) {
    const Vec2 thumb = touch::screenPoint({0.2f, 0.6f});
    const Vec2 button = thumb + Vec2(0, -touch::screenLength(stick->radius)); // where the thumb goes
    // Only 30 pixels reach down from the button's centre, which keeps the thumb's starting point,
    // a whole radius lower, off the button.
    hudButton("Map", button, {60, 60});
    engine::pushPointerEvent({1, Phase::Down, thumb});
    engine::pushPointerEvent({1, Phase::Move, button});
    rt->tick(1.0 / 60);
    EXPECT_TRUE(stick->held());
    EXPECT_NEAR(engine::input().move.y, 1, 1e-5);
    // The release happens over the button, but the press did not, so no click may follow.
    engine::pushPointerEvent({1, Phase::Up, button});
    frames(1);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(TouchInterfaceTest, FireButtonDrawnOverAGameButtonTakesTheFingerAlone) {
    const Vec2 at = touch::screenPoint(fire->center);
    // Centred on the same point as the fire button, so the finger hits both and the drawing order
    // has to decide.
    hudButton("Under", at);
    frames(1); // the overlay is drawn from the first frame with controls
    engine::pushPointerEvent({1, Phase::Down, at});
    rt->tick(1.0 / 60);
    EXPECT_TRUE(fire->held());
    EXPECT_TRUE(engine::input().fireHeld);
    engine::pushPointerEvent({1, Phase::Up, at});
    frames(1);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(TouchInterfaceTest, APanelOpenOverPlayCoversTheFireButton) {
    // A pause or mission-end panel sorts above the controls: its button takes the finger and the
    // controls are drawn beneath it.
    const Vec2 at = touch::screenPoint(fire->center);
    auto* panels = engine::ui::createCanvas("Panels", {1280, 720});
    panels->getComponent<engine::ui::Canvas>()->sortingOrder = 20;
    // hudButton always builds under hud, so the canvases trade places while Resume is made and are
    // then put back.
    std::swap(hud, panels);
    hudButton("Resume", at);
    std::swap(hud, panels);
    frames(1);
    engine::pushPointerEvent({1, Phase::Down, at});
    rt->tick(1.0 / 60);
    EXPECT_FALSE(fire->held());
    EXPECT_FALSE(engine::input().fireHeld);
    engine::pushPointerEvent({1, Phase::Up, at});
    frames(1);
    EXPECT_EQ(clicked, std::vector<std::string>{"Resume"});
}

TEST_F(TouchInterfaceTest, ABannerOverTheJoystickAreaTakesTheFinger) {
    auto& ads = mediation::Mediation::instance();
    ads.initialize();
    ads.showBanner();
    frames(1);
    const auto r = ads.bannerRect();
    ASSERT_FALSE(r.empty());
    const Vec2 onBanner{r.x + 200, r.y + r.h / 2};
    // Without this check the test could pass merely because the point lies outside the stick's
    // area.
    ASSERT_TRUE(stick->accepts(onBanner)); // the floating stick's area reaches the bottom edge
    engine::pushPointerEvent({1, Phase::Down, onBanner});
    engine::pushPointerEvent({1, Phase::Move, onBanner + Vec2(0, -80)});
    rt->tick(1.0 / 60);
    EXPECT_FALSE(stick->held());
    EXPECT_EQ(engine::input().move, Vec2(0, 0));
    engine::pushPointerEvent({1, Phase::Up, onBanner});
    frames(1);
    ads.hideBanner();
    frames(1);
    EXPECT_GT(drag(2, onBanner).x, 0.3f); // without the banner the same finger moves
}

TEST_F(TouchInterfaceTest, OverlayDrawsEachShapeWhereItTakesTouchesAndHidesForAController) {
    frames(1);
    auto& overlay = touch::TouchSystem::current()->overlay();
    engine::GameObject* canvas = overlay.canvas();
    ASSERT_TRUE(canvas);
    // This order is what lets the fire button win over a HUD button beneath it.
    EXPECT_GT(canvas->getComponent<engine::ui::Canvas>()->sortingOrder,
              hud->getComponent<engine::ui::Canvas>()->sortingOrder);
    // Each drawn circle's centre and size are the control's, in screen pixels (y flipped).
    for (const auto& s : touch::TouchSystem::current()->shapes()) {
        const char* name = s.kind == touch::TouchShape::Kind::FireButton     ? "FireButton"
                           : s.kind == touch::TouchShape::Kind::JoystickBase ? "JoystickBase"
                           : s.kind == touch::TouchShape::Kind::JoystickKnob ? "JoystickKnob"
                                                                             : nullptr;
        // Shapes of any other kind are not compared.
        if (!name) continue;
        SCOPED_TRACE(name);
        engine::GameObject* node = canvas->findChild(name);
        ASSERT_TRUE(node);
        const auto& rect = engine::ui::RectTransform::of(*node);
        const engine::Vec3 p = node->transform().position();
        EXPECT_NEAR(p.x, s.center.x, 0.5f);
        EXPECT_NEAR(engine::Screen::height() - p.y, s.center.y, 0.5f);
        // The rect's width is a diameter: a radius of 50 needs 100 pixels.
        EXPECT_NEAR(rect.size().x, 2 * s.radius, 0.5f);
    }
    // The knob follows the thumb in the frame it moves.
    const Vec2 thumb = touch::screenPoint({0.2f, 0.6f});
    engine::pushPointerEvent({1, Phase::Down, thumb});
    engine::pushPointerEvent({1, Phase::Move, thumb + Vec2(30, 0)});
    // Only one tick separates the events from the check, so an overlay placed before the touches
    // were read would fail here.
    rt->tick(1.0 / 60);
    const engine::Vec3 knob = canvas->findChild("JoystickKnob")->transform().position();
    EXPECT_NEAR(knob.x, thumb.x + 30, 0.5f);

    engine::input().controllerActive = true;
    frames(1);
    EXPECT_FALSE(canvas->activeSelf());
    // The hidden overlay must not catch fingers either. This test adds no HUD button, so nothing
    // else can be hit at that point.
    EXPECT_EQ(engine::ui::UiSystem::get()->raycast(touch::screenPoint(fire->center)), nullptr);
}

} // namespace
