// The full-screen promotion: its overlay as built for each orientation and screen, what it shows
// from the cache, and what taps on it do.
#include "PromotionFixture.h"

#include "game/promotion/PrefabsValues.h"

#include "engine/input/Pointer.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonSkin.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace promotion_testing;
using engine::ScreenOrientation;
using MoreGameKeys::DefaultValues;
namespace ui = engine::ui;

namespace {

// Drives the promotion from outside: a test sets the screen, calls ShowAd, then looks at the
// overlay's objects or sends taps in screen pixels. onScreen and tap share the same coordinates,
// with the origin at the top left, so a measured rectangle can be tapped directly.
class CrossPromotionTest : public PromotionTest {
  protected:
    void TearDown() override {
        // The screen size is set through static calls and would outlast the test, so it is reset
        // before the base class tears down the rest.
        engine::Screen::setSize(0, 0);
        PromotionTest::TearDown();
    }
    CrossPromotion& promotion() { return *CrossPromotion::instance; }
    // Looks the overlay up by name in the live objects, independently of the fields of
    // CrossPromotion, and gives null once it is gone. With two overlays open it returns one of
    // them, so it cannot be used to count.
    engine::GameObject* overlay() { return engine::find("CanvasCrossPromotion"); }
    // A finger down and up at a screen position (pixels from the top left), then one frame.
    void tap(engine::Vec2 at) {
        // Down and up carry the same pointer id, 77, so they belong to one press. Both are queued
        // before the single frame that handles them.
        engine::pushPointerEvent({77, engine::PointerEvent::Phase::Down, at, false});
        engine::pushPointerEvent({77, engine::PointerEvent::Phase::Up, at, false});
        frames(1);
    }
    // The screen rectangle of an interface object, in pixels from the top left.
    ui::Rect onScreen(engine::GameObject& o) {
        // World corners start at the bottom left and go clockwise, with y growing upwards, so the
        // top edge is the height minus c[1].y. On a 720 high screen at scale 1 the 500 high
        // graphic has its top at 610, which becomes 720 - 610 = 110.
        engine::Vec3 c[4];
        ui::RectTransform::of(o).worldCorners(c);
        return {c[0].x, static_cast<float>(engine::Screen::height()) - c[1].y, c[2].x - c[0].x,
                c[1].y - c[0].y};
    }
    static std::string png(int w, int h) {
        auto t = engine::Texture::create(w, h);
        return t->encodePng();
    }
};

TEST_F(CrossPromotionTest, TheOverlayIsBuiltForTheOrientationAndScaledByTheScreensWidth) {
    // The scale is the width divided by the layout's reference width: 1080 / 800 = 1.35 in
    // portrait, 2560 / 1280 = 2 in landscape. Upside-down portrait gets the landscape layout, so
    // 1080 is divided by 1280 and gives 0.84375.
    const struct {
        int w, h;
        ScreenOrientation orientation;
        bool portraitLayout;
        float pixelsPerUnit;
    } cases[] = {
        {800, 1280, ScreenOrientation::Portrait, true, 1.0f},
        {1080, 1920, ScreenOrientation::Portrait, true, 1.35f},
        {1080, 2400, ScreenOrientation::Portrait, true, 1.35f}, // the height does not matter
        {1280, 720, ScreenOrientation::LandscapeLeft, false, 1.0f},
        {2560, 1440, ScreenOrientation::LandscapeRight, false, 2.0f},
        {1080, 1920, ScreenOrientation::PortraitUpsideDown, false, 1080.0f / 1280},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " " +
                     engine::Device::name(c.orientation));
        // Size and orientation come before ShowAd because the overlay is built for the orientation
        // found at that moment.
        engine::Screen::setSize(c.w, c.h);
        engine::Device::setOrientation(c.orientation);
        promotion().ShowAd();
        // Brings the scale and rectangles up to date at once, so that they can be measured without
        // running a frame.
        ui::Canvas::forceUpdateCanvases();

        engine::GameObject* root = overlay();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root, promotion().myRoot.get());
        EXPECT_EQ(root->parent(), nullptr);
        EXPECT_EQ(root->scene(), &rt->activeScene());
        auto* scaler = root->getComponent<ui::CanvasScaler>();
        ASSERT_NE(scaler, nullptr);
        EXPECT_EQ(scaler->uiScaleMode, ui::ScaleMode::ScaleWithScreenSize);
        EXPECT_EQ(scaler->referenceResolution,
                  c.portraitLayout ? engine::Vec2(800, 1280) : engine::Vec2(1280, 800));
        EXPECT_NE(root->getComponent<ui::GraphicRaycaster>(), nullptr);
        EXPECT_NEAR(root->getComponent<ui::Canvas>()->scaleFactor(), c.pixelsPerUnit, 1e-4);

        // Names, order and parents as built.
        ASSERT_EQ(root->childCount(), 2);
        engine::GameObject* bg = root->child(0);
        engine::GameObject* fg = root->child(1);
        EXPECT_EQ(bg->name(), "FG_BG");
        EXPECT_EQ(fg->name(), "FG");
        ASSERT_EQ(fg->childCount(), 1);
        engine::GameObject* close = fg->child(0);
        EXPECT_EQ(close->name(), "Close");
        ASSERT_EQ(close->childCount(), 1);
        engine::GameObject* x = close->child(0);
        EXPECT_EQ(x->name(), "X");
        for (engine::GameObject* o : {root, bg, fg, close, x})
            EXPECT_EQ(o->layer(), 5) << o->name();
        EXPECT_EQ(promotion().FG_BG.get(), bg);
        EXPECT_EQ(promotion().featureGraphic.get(), fg);
        EXPECT_EQ(promotion().closeButton.get(), close);
        EXPECT_EQ(promotion().closeText.get(), x);
        EXPECT_EQ(promotion().image.get(), fg->getComponent<ui::Image>());

        // Sizes in reference units, and on the screen.
        const engine::Vec2 fgSize = c.portraitLayout ? engine::Vec2(500, 1024) : engine::Vec2(1024, 500);
        EXPECT_EQ(ui::RectTransform::of(*bg).sizeDelta, engine::Vec2(2500, 2500));
        EXPECT_EQ(ui::RectTransform::of(*fg).sizeDelta, fgSize);
        // Measured from the graphic's centre, half its size is the top-right corner: (250, 512) in
        // portrait and (512, 250) in landscape. The button is centred there, so half of it stands
        // out on each side.
        EXPECT_EQ(ui::RectTransform::of(*close).anchoredPosition, fgSize / 2.0f);
        EXPECT_EQ(ui::RectTransform::of(*close).sizeDelta, engine::Vec2(50, 50));
        EXPECT_EQ(ui::RectTransform::of(*x).sizeDelta, engine::Vec2(50, 50));
        const ui::Rect fgPx = onScreen(*fg), closePx = onScreen(*close), bgPx = onScreen(*bg);
        EXPECT_NEAR(fgPx.width, fgSize.x * c.pixelsPerUnit, 0.01);
        EXPECT_NEAR(fgPx.height, fgSize.y * c.pixelsPerUnit, 0.01);
        EXPECT_NEAR(fgPx.x + fgPx.width / 2, c.w / 2.0f, 0.01); // centred
        EXPECT_NEAR(closePx.width, 50 * c.pixelsPerUnit, 0.01);
        EXPECT_NEAR(closePx.x + closePx.width / 2, fgPx.x + fgPx.width, 0.01); // on the top-right corner
        EXPECT_NEAR(closePx.y + closePx.height / 2, fgPx.y, 0.01);
        // The backdrop must reach past all four edges. The tightest height is the upside-down
        // case, where 2500 * 0.84375 is about 2109 pixels against a screen of 1920.
        EXPECT_LE(bgPx.x, 0);
        EXPECT_LE(bgPx.y, 0);
        EXPECT_GE(bgPx.x + bgPx.width, static_cast<float>(c.w));
        EXPECT_GE(bgPx.y + bgPx.height, static_cast<float>(c.h));

        // Looks and actions.
        auto* bgImage = bg->getComponent<ui::Image>();
        EXPECT_EQ(bgImage->color, engine::Color(0, 0, 0, 0.6f));
        EXPECT_EQ(bgImage->sprite, nullptr);
        // The backdrop carries a button without any action, so a tap beside the graphic does
        // nothing.
        EXPECT_TRUE(bg->getComponent<ui::Button>()->onClick.empty());
        ASSERT_EQ(fg->getComponent<ui::Button>()->onClick.calls.size(), 1u);
        // Actions are held by method name, so renaming FGurlLinkClicked or CloseAd means changing
        // these texts as well.
        EXPECT_EQ(fg->getComponent<ui::Button>()->onClick.calls[0].method, "FGurlLinkClicked");
        ASSERT_EQ(close->getComponent<ui::Button>()->onClick.calls.size(), 1u);
        EXPECT_EQ(close->getComponent<ui::Button>()->onClick.calls[0].method, "CloseAd");
        EXPECT_EQ(close->getComponent<ui::Image>()->color, engine::Color(1, 1, 1, 1));
        auto* label = x->getComponent<ui::Text>();
        EXPECT_EQ(label->text, "X");
        EXPECT_EQ(label->font, "Arial.ttf");
        EXPECT_EQ(label->alignment, ui::TextAnchor::MiddleCenter);
        EXPECT_TRUE(label->resizeTextForBestFit);
        EXPECT_EQ(label->resizeTextMinSize, 10);
        EXPECT_EQ(label->resizeTextMaxSize, 40);
        EXPECT_EQ(label->color, engine::Color(0, 0, 0, 1));
        // Nothing cached: the game's own artwork for the orientation.
        EXPECT_EQ(promotion().image->sprite, c.portraitLayout ? DefaultValues::fg_p : DefaultValues::fg_l);
        EXPECT_TRUE(root->activeSelf());

        // The overlay has to be gone before the next case, because overlay() searches by name and
        // could otherwise find this one again.
        promotion().CloseAd();
        frames(1);
        EXPECT_EQ(overlay(), nullptr);
    }
}

// The close button wears the menus' button picture over its own plain picture element and beneath
// its "X"; the picture takes no taps, and without the picture file the button stays plain, silently.
TEST_F(CrossPromotionTest, TheCloseButtonIsDressedAsTheMenusButtonsAndStaysAsSpecified) {
    engine::Screen::setSize(1280, 720);
    // The pass without the picture has to come first: the file written for the second pass stays
    // in the assets folder.
    for (bool pictureThere : {false, true}) {
        SCOPED_TRACE(pictureThere ? "with the picture" : "without it");
        if (pictureThere) assets.write("assets/pictures/button_square.png", png(24, 24));
        engine::LogCapture log;
        promotion().ShowAd();
        engine::GameObject* close = promotion().closeButton.get();
        ASSERT_NE(close, nullptr);
        auto* skin = close->getComponent<ui::ButtonSkin>();
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->sprite != nullptr, pictureThere);
        EXPECT_FALSE(skin->raycastTarget);
        EXPECT_EQ(close->getComponent<ui::Image>()->sprite, nullptr);
        EXPECT_EQ(close->getComponent<ui::Image>()->color, engine::Color(1, 1, 1, 1));
        EXPECT_FALSE(log.contains(engine::LogLevel::Warning, "button_square"));
        ui::UiSystem::get()->layout();
        // Positions in the interface's item list stand for drawing order, later items lying on
        // top: the plain image first, then the skin, then the "X".
        int image = -1, dress = -1, mark = -1, i = 0;
        for (const auto& item : ui::UiSystem::get()->items()) {
            if (item.graphic == close->getComponent<ui::Image>()) image = i;
            if (item.graphic == skin) dress = i;
            if (item.graphic == promotion().closeText->getComponent<ui::Text>()) mark = i;
            ++i;
        }
        EXPECT_LT(image, dress);
        EXPECT_LT(dress, mark);
        // A tap on the button's corner still closes.
        const ui::Rect r = onScreen(*close);
        // The button covers x 1127 to 1177 and y 85 to 135 at this size, so the tap lands at
        // (1130, 88), well away from the "X" in its middle.
        tap({r.x + 3, r.y + 3});
        frames(1);
        EXPECT_EQ(overlay(), nullptr);
    }
}

TEST_F(CrossPromotionTest, ACachedGraphicShowsAndATapOpensItsSlotsLinkOnceAndRemovesTheOverlay) {
    engine::Screen::setSize(1280, 720);
    // PNG data under a .jpg name: the picture has to be recognised by its contents and not by its
    // ending.
    engine::Files::writeAll(engine::Files::dataFile("fg_l_2.jpg"), png(64, 32));
    engine::Prefs::SetString("GameAdAppUrl_2", "https://play.example.com/store/apps/details?id=bravo");
    // Draw until slot 2 comes up; every other slot has nothing cached.
    bool shownSlot2 = false;
    // ShowAd may pick another slot each time. The limit of 60 draws turns a slot that never comes
    // up into a failed ASSERT instead of an endless loop.
    for (int i = 0; i < 60 && !shownSlot2; ++i) {
        promotion().ShowAd();
        const std::string link = engine::Prefs::GetString("FG_Ad_Url");
        shownSlot2 = link == "https://play.example.com/store/apps/details?id=bravo";
        if (!shownSlot2) {
            // A slot without a cached graphic shows the built-in artwork and links to the
            // developer's page, so picture and link always belong together.
            EXPECT_EQ(link, kDeveloperPage);
            EXPECT_EQ(promotion().image->sprite, DefaultValues::fg_l);
            promotion().CloseAd();
            frames(1);
        }
    }
    ASSERT_TRUE(shownSlot2);
    const engine::SpriteRef& picture = promotion().image->sprite;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->texture()->width(), 64);
    EXPECT_EQ(picture->texture()->height(), 32);
    EXPECT_EQ(picture->rect().width, 64);
    EXPECT_EQ(picture->rect().height, 32);
    EXPECT_EQ(picture->pivot(), engine::Vec2(0, 0));
    EXPECT_EQ(picture->pixelsPerUnit(), 100);

    frames(1);
    tap({640, 360}); // the middle of the graphic
    EXPECT_EQ(engine::Device::openedUrls(),
              std::vector<std::string>{"https://play.example.com/store/apps/details?id=bravo"});
    frames(1);
    EXPECT_EQ(overlay(), nullptr);
    // The same spot is tapped again after the overlay has gone; the count of opened addresses
    // staying at 1 shows that no button is left behind to react.
    tap({640, 360});
    EXPECT_EQ(engine::Device::openedUrls().size(), 1u);
    // The key keeps the link of the last graphic shown.
    EXPECT_EQ(engine::Prefs::GetString("FG_Ad_Url"), "https://play.example.com/store/apps/details?id=bravo");
}

TEST_F(CrossPromotionTest, OnlyTheGraphicAndTheCloseButtonAct) {
    engine::Screen::setSize(1280, 720);
    engine::Prefs::SetString("GameAdAppUrl_1", "https://play.example.com/one");
    promotion().ShowAd();
    frames(1);
    // The graphic spans x 128 to 1152 and y 110 to 610 here. Two taps fall near opposite screen
    // corners and the third, at x 100, just left of the graphic, so all three hit the backdrop.
    for (engine::Vec2 miss : {engine::Vec2{10, 10}, engine::Vec2{1270, 710}, engine::Vec2{100, 360}}) {
        tap(miss);
        EXPECT_NE(overlay(), nullptr);
    }
    EXPECT_TRUE(engine::Device::openedUrls().empty());
    // The close button sits on the graphic's top-right corner: (640 + 512, 360 - 250).
    tap({1152, 110});
    frames(1);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(engine::Device::openedUrls().empty());
}

// Showings are not merged: two ShowAd calls leave two overlays, and it takes two CloseAd calls to
// remove them. A CloseAd too many, before the first showing or after the last, must be harmless.
TEST_F(CrossPromotionTest, EachShowingNeedsItsOwnCloseAndClosingNothingDoesNothing) {
    promotion().CloseAd(); // none shown
    frames(1);
    promotion().ShowAd();
    promotion().ShowAd();
    frames(1);
    size_t shown = 0;
    // Counts by walking the objects, since a search by name gives a single result. Returning true
    // keeps the walk going.
    engine::forEachObject([&](engine::GameObject& o) {
        shown += o.name() == "CanvasCrossPromotion";
        return true;
    });
    EXPECT_EQ(shown, 2u);
    // Both closes happen within one frame, so the second has to reach the other overlay and not
    // the one just closed.
    promotion().CloseAd();
    promotion().CloseAd();
    frames(1);
    EXPECT_EQ(overlay(), nullptr);
    promotion().CloseAd();
    frames(1);
    // Fields of a removed overlay read as empty instead of pointing at freed objects.
    EXPECT_EQ(promotion().myRoot.get(), nullptr);
    EXPECT_EQ(promotion().image.get(), nullptr);
}

TEST_F(CrossPromotionTest, TheOverlayBelongsToItsSceneAndGoesWithIt) {
    promotion().ShowAd();
    frames(1);
    // The overlay lives in the active scene, so loading another one removes it without a CloseAd.
    // CrossPromotion itself survives the change, and its fields must then read as empty.
    ASSERT_TRUE(rt->sceneManager().load("Other"));
    frames(1);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(promotion().featureGraphic.get(), nullptr);
    EXPECT_NE(CrossPromotion::instance, nullptr);
}

} // namespace
