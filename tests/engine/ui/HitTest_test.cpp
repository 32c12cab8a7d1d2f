// Pointer routing: the topmost shown raycast target takes a tap; controls above swallow taps meant
// for what lies below; drags move sliders and scroll views; the selected element follows presses.
#include "engine/ui/UiFixture.h"

#include "engine/core/Objects.h"

#include "engine/automation/Driver.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace ui_test {
namespace {

// Two buttons on two canvases overlap, and each case changes one thing before a tap on the shared
// area. The click counts show which button took it.
TEST(UiHitTest, TopmostShownTargetReceivesTheTap) {
    struct Case {
        const char* what;
        // Lambdas without captures convert to this function pointer, so each case can carry its
        // own set-up and use only the arguments it needs.
        void (*arrange)(GameObject* canvasA, GameObject* canvasB, Button* lower, Button* upper);
        int lowerClicks, upperClicks;
    } cases[] = {
        {"later sibling is above", [](GameObject*, GameObject*, Button*, Button*) {}, 0, 1},
        {"hidden upper lets the tap through",
         [](GameObject*, GameObject*, Button*, Button* up) { up->gameObject().setActive(false); }, 1, 0},
        {"upper that is no raycast target lets it through",
         [](GameObject*, GameObject*, Button*, Button* up) {
             up->gameObject().getComponent<Image>()->raycastTarget = false;
         },
         1, 0},
        {"higher sorting order wins over hierarchy order",
         [](GameObject* a, GameObject*, Button*, Button*) { a->getComponent<Canvas>()->sortingOrder = 1; }, 1,
         0},
        {"canvas without raycaster takes no taps",
         [](GameObject*, GameObject* b, Button*, Button*) {
             b->getComponent<GraphicRaycaster>()->setEnabled(false);
         },
         1, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // A new fixture for each case, so a hidden button or a changed sorting order does not
        // reach the next one.
        UiFixture f;
        int lowerClicks = 0, upperClicks = 0;
        GameObject* a = f.canvas("A");
        GameObject* b = f.canvas("B");
        Button* lower = UiFixture::button("Lower", a, {0, 0}, {200, 200}, &lowerClicks);
        Button* upper = UiFixture::button("Upper", b, {50, 0}, {200, 200}, &upperClicks);
        k.arrange(a, b, lower, upper);
        // The lower button spans x 540 to 740 and the upper one 590 to 790, so x = 660 lies on
        // both.
        f.tap({640 + 20, 360}); // inside both
        EXPECT_EQ(lowerClicks, k.lowerClicks);
        EXPECT_EQ(upperClicks, k.upperClicks);
    }
}

TEST(UiHitTest, TapOutsideEveryRectangleHitsNothing) {
    UiFixture f;
    int clicks = 0;
    UiFixture::button("B", f.canvas(), {0, 0}, {100, 100}, &clicks);
    // The button reaches 50 pixels from the centre, so 51 just misses it and the tap at 49 in both
    // directions below just hits.
    f.tap({640 + 51, 360});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(UiSystem::get()->lastPressHit(), nullptr);
    f.tap({640 + 49, 360 - 49});
    EXPECT_EQ(clicks, 1);
}

TEST(UiHitTest, NonInteractableButtonIgnoresTapsAndStillCoversWhatIsBelow) {
    UiFixture f;
    int below = 0, clicks = 0;
    GameObject* c = f.canvas();
    UiFixture::button("Below", c, {0, 0}, {300, 300}, &below);
    Button* b = UiFixture::button("Locked", c, {0, 0}, {100, 100}, &clicks);
    b->interactable = false;
    // Selected by hand first; without this the check for an empty selection would pass even if the
    // press cleared nothing.
    Selection::set(&b->gameObject());
    f.tap({640, 360});
    EXPECT_EQ(clicks, 0);
    // The locked button still takes the press, so the larger button beneath it gets no click.
    EXPECT_EQ(below, 0);
    EXPECT_EQ(Selection::current(), nullptr); // a press on something not selectable clears the selection
    // Enabling it again shows that the button was in the tap's way all along and that only the
    // flag held the click back.
    b->interactable = true;
    f.tap({640, 360});
    EXPECT_EQ(clicks, 1);
}

TEST(UiHitTest, FullScreenBackdropWithoutActionSwallowsTaps) {
    UiFixture f;
    int menu = 0, graphic = 0, closed = 0;
    UiFixture::button("MenuButton", f.canvas("Menu"), {-500, 0}, {200, 100}, &menu);
    GameObject* overlay = f.canvas("Overlay");
    // At 2500 x 2500 it reaches past the 1280 x 720 screen on every side, so no tap can get around
    // it. It has no click counter.
    UiFixture::button("FG_BG", overlay, {0, 0}, {2500, 2500}, nullptr);
    Button* fg = UiFixture::button("FG", overlay, {0, 0}, {500, 300}, &graphic);
    UiFixture::button("Close", &fg->gameObject(), {250, 150}, {50, 50}, &closed);
    f.tap({640 - 500, 360}); // on the menu button, under the backdrop
    EXPECT_EQ(menu, 0);
    EXPECT_EQ(UiSystem::get()->lastPressHit()->name(), "FG_BG");
    f.tap({640, 360});
    EXPECT_EQ(graphic, 1);
    // The canvas counts y upwards, the screen downwards. The graphic ends at x = 890 and y = 210,
    // so (910, 190) lies 20 pixels outside it in both directions but within the 25 that the close
    // button reaches from that corner. A child can thus be hit outside its parent.
    f.tap({640 + 250 + 20, 360 - 150 - 20}); // the close button's corner outside the graphic
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(graphic, 1);
}

TEST(UiHitTest, LabelOnAButtonPassesTheTapToTheButton) {
    UiFixture f;
    int clicks = 0;
    Button* b = UiFixture::button("Level", f.canvas(), {0, 0}, {100, 100}, &clicks);
    b->gameObject().setTag("Level No");
    b->gameObject().setName("07");
    GameObject* label = UiFixture::element("Text", &b->gameObject(), {0, 0}, {100, 100}, false);
    label->addComponent<Text>()->text = "07";
    f.tap({640, 360});
    EXPECT_EQ(clicks, 1);
    ASSERT_NE(Selection::current(), nullptr);
    EXPECT_EQ(Selection::current()->name(), "07");
    EXPECT_EQ(Selection::current()->tag(), "Level No");
    // The hit is the topmost graphic, here the label, while the click and the selection go to the
    // button above it in the hierarchy. Code that asks what was pressed must allow for that
    // difference.
    EXPECT_EQ(UiSystem::get()->lastPressHit(), label);
}

TEST(UiHitTest, PressReleasedElsewhereDoesNotClick) {
    UiFixture f;
    int clicks = 0;
    UiFixture::button("B", f.canvas(), {0, 0}, {100, 100}, &clicks);
    pushPointerEvent({1, PointerEvent::Phase::Down, {640, 360}, false});
    // A frame runs between press and release, so the press has to be remembered from one frame to
    // the next.
    f.rt->tick(1.0 / 60);
    pushPointerEvent({1, PointerEvent::Phase::Up, {900, 360}, false});
    f.rt->tick(1.0 / 60);
    EXPECT_EQ(clicks, 0);
    // Two fingers at once: each is its own press.
    pushPointerEvent({1, PointerEvent::Phase::Down, {640, 360}, false});
    // All four events arrive within one frame. The second finger's release must not end the first
    // finger's press, which is let go 5 pixels to the side, still on the button, and so clicks
    // once.
    pushPointerEvent({2, PointerEvent::Phase::Down, {100, 100}, false});
    pushPointerEvent({2, PointerEvent::Phase::Up, {100, 100}, false});
    pushPointerEvent({1, PointerEvent::Phase::Up, {645, 362}, false});
    f.rt->tick(1.0 / 60);
    EXPECT_EQ(clicks, 1);
}

TEST(UiHitTest, DraggingASliderSetsItsValue) {
    UiFixture f;
    GameObject* s = UiFixture::element("Slider", f.canvas(), {0, 0}, {400, 40});
    auto* slider = s->addComponent<Slider>();
    slider->maxValue = 100;
    pushPointerEvent({1, PointerEvent::Phase::Down, {640 - 100, 360}, false}); // a quarter across
    f.rt->tick(1.0 / 60);
    // The slider spans x 440 to 840, so the press at 540 gives (540 - 440) / 400 = 0.25 of 100.
    // The press alone sets the value, without any movement.
    EXPECT_NEAR(slider->value, 25, 1e-3f);
    pushPointerEvent({1, PointerEvent::Phase::Move, {640 + 500, 380}, false}); // past the end
    pushPointerEvent({1, PointerEvent::Phase::Up, {640 + 500, 380}, false});
    f.rt->tick(1.0 / 60);
    // The pointer at x = 1140 is far outside the slider and still drives it, since the press began
    // there; the value stops at the maximum.
    EXPECT_NEAR(slider->value, 100, 1e-3f);
    // A slider that reacted to the tap below would go back to 25, so an unchanged 100 shows that
    // it was ignored.
    slider->interactable = false;
    f.tap({640 - 100, 360});
    EXPECT_NEAR(slider->value, 100, 1e-3f);
}

TEST(UiHitTest, DraggingAScrollViewMovesItsContentWithinBounds) {
    UiFixture f;
    GameObject* c = f.canvas("Canvas", {640, 360}); // 2 pixels a unit
    GameObject* view = UiFixture::element("View", c, {0, 0}, {200, 200});
    view->addComponent<RectMask2D>();
    auto* sr = view->addComponent<ScrollRect>();
    // The drag below also moves 20 pixels sideways, which must leave the content's x at 0.
    sr->horizontal = false;
    GameObject* content = UiFixture::element("Content", view, {0, 0}, {200, 600});
    auto& cr = RectTransform::of(*content);
    // Anchor and pivot at the top centre make a y of 0 mean that the content's top meets the
    // view's top. Larger values move the content up and reveal what is further down.
    cr.anchorMin = cr.anchorMax = cr.pivot = {0.5f, 1};
    sr->content = &cr;
    int clicks = 0;
    UiFixture::button("Item", content, {0, -50}, {200, 100}, &clicks);
    // Drag up by 100 pixels, starting on the item: the content moves 50 units and the item is not clicked.
    pushPointerEvent({1, PointerEvent::Phase::Down, {640, 360 - 150}, false});
    pushPointerEvent({1, PointerEvent::Phase::Move, {660, 360 - 250}, false});
    pushPointerEvent({1, PointerEvent::Phase::Up, {660, 360 - 250}, false});
    f.rt->tick(1.0 / 60);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(cr.anchoredPosition.x, 0, 1e-3f);
    // Pointer positions are in pixels and anchored positions in canvas units, so 100 pixels at 2 a
    // unit give 50.
    EXPECT_NEAR(cr.anchoredPosition.y, 50, 1e-3f);
    // Far past the end: it stops where the content's bottom meets the view's bottom.
    pushPointerEvent({1, PointerEvent::Phase::Down, {640, 360}, false});
    pushPointerEvent({1, PointerEvent::Phase::Move, {640, -5000}, false});
    pushPointerEvent({1, PointerEvent::Phase::Up, {640, -5000}, false});
    f.rt->tick(1.0 / 60);
    // The range is the content's height less the view's: 600 - 200 = 400 units. The drag asked for
    // 5360 / 2 = 2680 more.
    EXPECT_NEAR(cr.anchoredPosition.y, 400, 1e-3f);
    // And back the other way it stops at the top.
    pushPointerEvent({1, PointerEvent::Phase::Down, {640, 360}, false});
    pushPointerEvent({1, PointerEvent::Phase::Move, {640, 5000}, false});
    pushPointerEvent({1, PointerEvent::Phase::Up, {640, 5000}, false});
    f.rt->tick(1.0 / 60);
    EXPECT_NEAR(cr.anchoredPosition.y, 0, 1e-3f);
    // The view clips: a tap outside it on the hidden part of the content hits nothing.
    EXPECT_EQ(UiSystem::get()->raycast({640, 360 + 250}), nullptr);
}

TEST(UiHitTest, DriverTapGoesThroughHitTesting) {
    UiFixture f;
    int clicks = 0;
    GameObject* c = f.canvas();
    UiFixture::button("FG_BG", c, {0, 0}, {2500, 2500}, nullptr);
    UiFixture::button("Play", c, {100, 0}, {100, 100}, &clicks);
    // The driver works on the fixture's own runtime, so it sees the canvas built above.
    Driver d(*f.rt);
    auto r = d.handle({{"cmd", "tap"}, {"x", 740}, {"y", 360}});
    EXPECT_TRUE(r["ok"].get<bool>());
    // The answer names objects by their path from the root. The test runs no frame itself, so the
    // click shows that the command carried the tap through.
    EXPECT_EQ(r["hit"], "Canvas/Play");
    EXPECT_EQ(r["selected"], "Canvas/Play");
    EXPECT_EQ(clicks, 1);
    r = d.handle({{"cmd", "tap"}, {"x", 100}, {"y", 100}});
    // The point lies outside Play, so the backdrop takes the tap and the click count does not
    // move.
    EXPECT_EQ(r["hit"], "Canvas/FG_BG");
    EXPECT_EQ(clicks, 1);
    // A tap without y is answered with an error instead of being given a default position.
    EXPECT_FALSE(d.handle({{"cmd", "tap"}, {"x", 1}})["ok"].get<bool>());
}

TEST(UiHitTest, ButtonRemovingItselfOnClickIsSafe) {
    UiFixture f;
    GameObject* overlay = f.canvas("CanvasCrossPromotion");
    Button* close = UiFixture::button("Close", overlay, {0, 0}, {50, 50}, nullptr);
    // The listener destroys the canvas that owns the very button whose click is being handled, so
    // the click code must cope with its button going away during the call.
    close->onClick.addListener([overlay] { destroy(overlay); });
    f.tap({640, 360});
    // One more frame passes before the checks, so a removal that is put off to a later point still
    // counts.
    f.rt->tick(1.0 / 60);
    EXPECT_EQ(f.rt->activeScene().findRoot("CanvasCrossPromotion"), nullptr);
    // The raycast must find nothing as well: an entry left over from the old layout would point to
    // a destroyed graphic.
    EXPECT_EQ(UiSystem::get()->raycast({640, 360}), nullptr);
}

// A canvas group fades what is beneath it, nested groups multiply and a switched-off one fades
// nothing; the faded controls keep their place and still take taps.
TEST(UiHitTest, CanvasGroupsFadeTheirSubtreeAndKeepItsControls) {
    UiFixture f;
    int clicks = 0;
    GameObject* c = f.canvas();
    GameObject* hud = UiFixture::element("Hud", c, {0, 0}, {600, 400}, false);
    auto* outer = hud->addComponent<CanvasGroup>();
    GameObject* panel = UiFixture::element("Panel", hud, {0, 0}, {400, 300});
    // The panel's own alpha of 0.8 is multiplied by both groups: with each at one half it shows
    // 0.8 * 0.5 * 0.5 = 0.2.
    panel->getComponent<Image>()->color = {1, 1, 1, 0.8f};
    auto* inner = panel->addComponent<CanvasGroup>();
    Button* b = UiFixture::button("Pause", panel, {0, 0}, {100, 100}, &clicks);
    // The greyed colour is one more factor: 0.5 from the outer group times 0.5 gives the 0.25
    // expected in that case.
    b->disabledColor = {1, 1, 1, 0.5f};
    GameObject* outside = UiFixture::element("Outside", c, {-500, 0}, {100, 100});
    // As a frame draws it: a new alpha alone must bring the layout up to date.
    auto shownAlpha = [&](GameObject* o) {
        f.rt->tick(1.0 / 60);
        // The drawn alpha is the graphic's own times the item's tint, which carries the fading of
        // the groups and the button's state colour.
        for (const auto& item : UiSystem::get()->items())
            if (&item.graphic->gameObject() == o) return item.graphic->color.a * item.tint.a;
        // No case expects -1, so a graphic missing from the items fails the test. A fully faded
        // one must still be listed, with alpha 0.
        return -1.0f;
    };
    const struct {
        const char* what;
        float outer, inner;
        bool innerOn, interactable;
        float panel, button, outside;
    } cases[] = {
        {"no fade", 1, 1, true, true, 0.8f, 1, 1},
        {"outer half", 0.5f, 1, true, true, 0.4f, 0.5f, 1},
        {"both half", 0.5f, 0.5f, true, true, 0.2f, 0.25f, 1},
        {"inner switched off", 0.5f, 0.1f, false, true, 0.4f, 0.5f, 1},
        {"greyed button fades too", 0.5f, 1, true, false, 0.4f, 0.25f, 1},
        {"out of range is clamped", -2, 3, true, true, 0, 0, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // The groups take any value and the limit is applied in use: -2 counts as 0 and 3 as 1.
        // Unlimited, the panel would get 0.8 * -2 * 3 = -4.8.
        outer->alpha = k.outer;
        inner->alpha = k.inner;
        inner->setEnabled(k.innerOn);
        b->interactable = k.interactable;
        EXPECT_NEAR(shownAlpha(panel), k.panel, 1e-5f);
        EXPECT_NEAR(shownAlpha(&b->gameObject()), k.button, 1e-5f);
        // This element is a sibling of the faded one, not a child, so its alpha stays 1 in each
        // case.
        EXPECT_NEAR(shownAlpha(outside), k.outside, 1e-5f);
    }
    b->interactable = true;
    // Alpha 0 changes only what is drawn. To let taps through, a control has to be deactivated or
    // stop being a raycast target, as in the first test.
    outer->alpha = 0;
    f.tap({640, 360});
    EXPECT_EQ(clicks, 1) << "a faded control is still there";
}

} // namespace
} // namespace ui_test
