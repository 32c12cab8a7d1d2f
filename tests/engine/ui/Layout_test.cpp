// Layout mathematics of the interface toolkit: anchors and pivots, the canvas scale, world-to-local
// conversion and text best fit.
#include "engine/ui/UiFixture.h"

#include "engine/scene/SceneManager.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace ui_test {
namespace {

struct AnchorCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    Vec2 expectMin, expectMax; // in the parent's space, origin at its lower-left corner
};

TEST(UiLayout, AnchorsAndPivotsPlaceRectanglesInTheParent) {
    const AnchorCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {160, 95}, {260, 145}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20}, {390, 180}},
        {"top right corner, pivot on it",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {50, 30},
         {340, 160},
         {390, 190}},
        {"bottom left, pivot at its centre",
         {0, 0},
         {0, 0},
         {0.5f, 0.5f},
         {0, 0},
         {40, 40},
         {-20, -20},
         {20, 20}},
        {"left half, full height", {0, 0}, {0.5f, 1}, {0, 0}, {5, 0}, {0, 0}, {5, 0}, {205, 200}},
    };
    UiFixture f;
    GameObject* c = f.canvas();
    c->getComponent<CanvasScaler>()->uiScaleMode = ScaleMode::ConstantPixelSize;
    // Parent: 400 x 200 with its lower-left corner at screen (100, 100), y up.
    GameObject* parent = UiFixture::element("Parent", c, {0, 0}, {400, 200});
    auto& pr = RectTransform::of(*parent);
    pr.anchorMin = pr.anchorMax = pr.pivot = {0, 0};
    pr.anchoredPosition = {100, 100};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        GameObject* o = UiFixture::element("Child", parent, k.pos, k.size);
        auto& r = RectTransform::of(*o);
        r.anchorMin = k.anchorMin;
        r.anchorMax = k.anchorMax;
        r.pivot = k.pivot;
        UiSystem::get()->layout();
        Vec3 corners[4];
        r.worldCorners(corners);
        EXPECT_NEAR(corners[0].x - 100, k.expectMin.x, 1e-3f);
        EXPECT_NEAR(corners[0].y - 100, k.expectMin.y, 1e-3f);
        EXPECT_NEAR(corners[2].x - 100, k.expectMax.x, 1e-3f);
        EXPECT_NEAR(corners[2].y - 100, k.expectMax.y, 1e-3f);
        o->setActive(false);
    }
}

TEST(UiLayout, CanvasScaleFollowsTheScreen) {
    struct Case {
        int w, h;
        Vec2 reference;
        float match, expect;
    } cases[] = {
        {1080, 1920, {800, 1280}, 0, 1.35f}, // width matching ignores the height
        {1080, 2400, {800, 1280}, 0, 1.35f},
        {1280, 720, {1280, 800}, 0, 1.0f},
        {1600, 1200, {800, 300}, 1, 4.0f},              // height matching
        {1600, 600, {800, 600}, 0.5f, std::sqrt(2.0f)}, // halfway on the logarithmic scale
    };
    for (const auto& k : cases) {
        CanvasScaler s;
        s.uiScaleMode = ScaleMode::ScaleWithScreenSize;
        s.referenceResolution = k.reference;
        s.matchWidthOrHeight = k.match;
        EXPECT_NEAR(s.scaleFor(float(k.w), float(k.h)), k.expect, 1e-4f) << k.w << "x" << k.h;
    }
}

// Matching the shorter side keeps a landscape layout's size when the screen turns to portrait.
TEST(UiLayout, ShorterSideMatchingIgnoresOrientation) {
    struct Case {
        int w, h;
        Vec2 reference;
        float expect;
    } cases[] = {
        {1280, 720, {1280, 720}, 1.0f},
        {720, 1280, {1280, 720}, 1.0f}, // width matching would give 0.5625
        {2400, 1080, {1280, 720}, 1.5f},
        {1080, 2400, {1280, 720}, 1.5f},
        {800, 1280, {720, 1280}, 800.0f / 720.0f}, // a portrait reference
    };
    for (const auto& k : cases) {
        CanvasScaler s;
        s.uiScaleMode = ScaleMode::MatchShorterSide;
        s.referenceResolution = k.reference;
        s.matchWidthOrHeight = 0.3f; // only the blend mode reads it
        EXPECT_NEAR(s.scaleFor(float(k.w), float(k.h)), k.expect, 1e-4f) << k.w << "x" << k.h;
    }
}

// The full-screen promotion's overlay on a 1080-pixel-wide portrait screen.
TEST(UiLayout, PortraitOverlayMeasuresInScreenPixels) {
    UiFixture f(1920, 1080, true);
    ASSERT_EQ(Screen::width(), 1080);
    GameObject* c = createCanvas("CanvasCrossPromotion", {800, 1280});
    GameObject* fg = UiFixture::element("FG", c, {0, 0}, {500, 1024});
    GameObject* close = UiFixture::element("Close", fg, {250, 512}, {50, 50});
    UiSystem::get()->layout();
    EXPECT_FLOAT_EQ(c->getComponent<Canvas>()->scaleFactor(), 1.35f);
    Vec3 fc[4], cc[4];
    RectTransform::of(*fg).worldCorners(fc);
    RectTransform::of(*close).worldCorners(cc);
    EXPECT_NEAR(fc[2].x - fc[0].x, 675, 1e-3f);
    EXPECT_NEAR(cc[2].x - cc[0].x, 67.5f, 1e-3f);
    EXPECT_NEAR(cc[2].y - cc[0].y, 67.5f, 1e-3f);
    // The close button's centre sits on the graphic's top-right corner; the graphic on the screen's centre.
    EXPECT_NEAR(close->transform().position().x, fc[2].x, 1e-3f);
    EXPECT_NEAR(close->transform().position().y, fc[2].y, 1e-3f);
    EXPECT_NEAR(fg->transform().position().x, 540, 1e-3f);
    EXPECT_NEAR(fg->transform().position().y, 960, 1e-3f);
}

TEST(UiLayout, WorldPositionConvertsIntoARectanglesLocalSpace) {
    UiFixture f;
    GameObject* c = f.canvas("Canvas", {640, 360}); // 2 pixels a unit
    GameObject* view = UiFixture::element("View", c, {-100, 50}, {300, 200});
    GameObject* content = UiFixture::element("Content", view, {30, -40}, {300, 900});
    GameObject* item = UiFixture::element("Item", content, {0, 120}, {100, 40});
    auto& vr = RectTransform::of(*view);
    vr.pivot = {0, 1}; // local origin at the view's top-left corner
    Canvas::forceUpdateCanvases();
    const Vec2 a = vr.worldToLocal(content->transform().position());
    // The content's pivot lies at the view's centre + (30, -40); the centre is (150, -100) from the top left.
    EXPECT_NEAR(a.x, 180, 1e-3f);
    EXPECT_NEAR(a.y, -140, 1e-3f);
    const Vec2 b = vr.worldToLocal(item->transform().position());
    EXPECT_NEAR(b.x, 180, 1e-3f);
    EXPECT_NEAR(b.y, -20, 1e-3f);
    // Moving the content and laying out again moves its world position by the scale.
    const Vec3 before = content->transform().position();
    RectTransform::of(*content).anchoredPosition.y += 10;
    Canvas::forceUpdateCanvases();
    EXPECT_NEAR(content->transform().position().y - before.y, 20, 1e-3f);
}

TEST(UiLayout, SliderPlacesFillAndHandleAtItsValue) {
    UiFixture f;
    GameObject* c = f.canvas();
    GameObject* s = UiFixture::element("Slider", c, {0, 0}, {200, 20}, false);
    auto* slider = s->addComponent<Slider>();
    slider->fillRect = &RectTransform::of(*UiFixture::element("Fill", s, {0, 0}, {0, 0}));
    slider->handleRect = &RectTransform::of(*UiFixture::element("Handle", s, {0, 0}, {10, 0}));
    slider->minValue = 10;
    slider->maxValue = 20;
    slider->setValue(12.5f);
    UiSystem::get()->layout();
    EXPECT_FLOAT_EQ(slider->fillRect->size().x, 50);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 0.25f);
    slider->setValue(99);
    EXPECT_FLOAT_EQ(slider->value, 20);
    slider->wholeNumbers = true;
    slider->setValue(11.6f);
    EXPECT_FLOAT_EQ(slider->value, 12);
}

TEST(UiLayout, BestFitPicksTheLargestSizeThatFits) {
    UiFixture f;
    GameObject* c = f.canvas();
    auto label = [&](const char* s, Vec2 size) {
        GameObject* o = UiFixture::element("Label", c, {0, 0}, size, false);
        auto* t = o->addComponent<Text>();
        t->text = s;
        t->resizeTextForBestFit = true;
        return t;
    };
    Text* x = label("X", {50, 50});
    Text* longText = label("A long mission objective that cannot fit in a small box at all", {60, 20});
    Text* wrapped = label("Reach the escape goal before the timer runs out", {200, 200});
    UiSystem::get()->layout();
    EXPECT_GE(x->shownSize(), 30);
    EXPECT_LE(x->shownSize(), 40);
    EXPECT_EQ(longText->shownSize(), 10); // nothing fits: the minimum
    EXPECT_GT(wrapped->lines().size(), 1u);
    EXPECT_GT(wrapped->shownSize(), 10);
    // A fixed size is kept as set.
    x->resizeTextForBestFit = false;
    x->fontSize = 22;
    UiSystem::get()->layout();
    EXPECT_EQ(x->shownSize(), 22);
}

TEST(UiLayout, SampleSceneLoadsInterfaceFieldsFromItsFile) {
    RuntimeOptions o;
    o.assetsDir = GSA_ASSETS_ROOT;
    Runtime rt(o);
    ASSERT_TRUE(rt.sceneManager().load("RenderSample"));
    rt.tick(1.0 / 60);
    GameObject* play = rt.activeScene().findRoot("Canvas")->findPath("PlayButton");
    ASSERT_NE(play, nullptr);
    UiSystem::get()->layout();
    Vec3 c[4];
    RectTransform::of(*play).worldCorners(c);
    // Anchored 40 units in from the bottom-right corner, 240 x 90, on a 1280 x 720 reference screen.
    EXPECT_NEAR(c[0].x, 1000, 1e-3f);
    EXPECT_NEAR(c[0].y, 40, 1e-3f);
    EXPECT_NEAR(c[2].x, 1240, 1e-3f);
    auto* label = play->findChild("Label")->getComponent<Text>();
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_TRUE(label->resizeTextForBestFit);
    auto* ring = rt.activeScene().findRoot("Canvas")->findPath("Ring")->getComponent<Image>();
    EXPECT_EQ(ring->type, ImageType::Filled);
    EXPECT_NE(ring->sprite, nullptr);
}

} // namespace
} // namespace ui_test
