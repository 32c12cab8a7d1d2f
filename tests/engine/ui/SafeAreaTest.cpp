// A notch emulated with --safe-area: canvases keep every rectangle inside the safe area, in landscape
// and in portrait, hit testing follows, and overlays that opt out still cover the whole screen.
#include "UiFixture.h"

#include "engine/automation/Driver.h"
#include "engine/device/Device.h"

#include <gtest/gtest.h>

namespace ui_test {
namespace {

struct Bounds {
    float x0, y0, x1, y1; // screen pixels, bottom-left origin
};

// Takes the smallest and largest x and y of all four transformed corners, so a turned or mirrored
// rectangle is still enclosed. The box starts inside out (1e9 to -1e9), so the first corner sets
// every side. It reads worldMatrix as it stands, so layout() has to run first.
Bounds boundsOf(RectTransform& r) {
    const Rect l = r.rect();
    Bounds b{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec2 c : {l.min(), l.max(), Vec2(l.x, l.y + l.height), Vec2(l.x + l.width, l.y)}) {
        const Vec4 w = r.worldMatrix * Vec4(c, 0, 1);
        b = {std::min(b.x0, w.x), std::min(b.y0, w.y), std::max(b.x1, w.x), std::max(b.y1, w.y)};
    }
    return b;
}

// Anchors at the parent's opposite corners with a zero sizeDelta make the rectangle exactly as
// large as its parent, whatever size layout gives that parent.
GameObject* stretched(const char* name, GameObject* parent) {
    GameObject* o = UiFixture::element(name, parent, {0, 0}, {0, 0});
    auto& r = RectTransform::of(*o);
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    return o;
}

GameObject* cornerButton(GameObject* parent) {
    GameObject* o = UiFixture::element("Close", parent, {0, 0}, {120, 80});
    auto& r = RectTransform::of(*o);
    // With anchors and pivot all at (1, 1) and a zero position, the button's own top-right corner
    // lies on the parent's, so its bounds show directly where the parent ends.
    r.anchorMin = r.anchorMax = r.pivot = {1, 1}; // the top-right corner
    o->addComponent<Button>();
    return o;
}

struct Orientation {
    const char* name;
    int width, height;
    SafeAreaInsets insets;
};

class SafeAreaLayout : public ::testing::TestWithParam<Orientation> {};

// Lays out one canvas kept in the safe area and one that opts out, then compares their bounds with
// Device::safeArea() and the screen. In portrait the area is 720 wide and 1280 - 90 - 40 = 1150
// high, starting at y = 40.
TEST_P(SafeAreaLayout, EverythingStaysInsideAndCornersFollowTheSafeEdges) {
    const Orientation& o = GetParam();
    UiFixture ui(o.width, o.height);
    Device::setSafeAreaInsets(o.insets);
    const SafeArea a = Device::safeArea();
    EXPECT_EQ(a.x, o.insets.left);
    // The area's y comes from the bottom inset because its origin is bottom-left, like that of
    // Bounds.
    EXPECT_EQ(a.y, o.insets.bottom);
    EXPECT_EQ(a.width, o.width - o.insets.left - o.insets.right);
    EXPECT_EQ(a.height, o.height - o.insets.top - o.insets.bottom);

    GameObject* screen = ui.canvas("Screen", {float(o.width), float(o.height)});
    GameObject* backdrop = stretched("Backdrop", screen);
    GameObject* close = cornerButton(backdrop);
    UiFixture::element("Label", screen, {0, -2000}, {300, 60}); // pushed far down: clipped by nothing
    // A dimmer that covers the screen: over the notch's strips too, while its button keeps inside.
    GameObject* dimmer = stretched("Dimmer", screen);
    RectTransform::of(*dimmer).coverScreen = true;
    GameObject* dimmerButton = cornerButton(dimmer);
    GameObject* overlay = ui.canvas("Overlay", {float(o.width), float(o.height)});
    overlay->getComponent<Canvas>()->keepInSafeArea = false;
    GameObject* cover = stretched("Cover", overlay);
    // The cover spans the whole screen, so it must not take rays, or the raycasts at the end would
    // find it.
    cover->getComponent<Image>()->raycastTarget = false;
    UiSystem::get()->layout();

    const float eps = 0.5f;
    for (const auto& item : UiSystem::get()->items()) {
        // The label is pushed out on purpose and the dimmer covers the screen, so neither has to
        // stay inside. Items of the overlay canvas drop out by canvas name, while the dimmer's
        // button is still checked.
        if (item.canvas->gameObject().name() != "Screen" || item.graphic->gameObject().name() == "Label" ||
            item.graphic->gameObject().name() == "Dimmer")
            continue;
        const Bounds b = boundsOf(*item.rect);
        EXPECT_GE(b.x0, a.x - eps) << item.graphic->gameObject().name();
        EXPECT_GE(b.y0, a.y - eps) << item.graphic->gameObject().name();
        EXPECT_LE(b.x1, a.x + a.width + eps) << item.graphic->gameObject().name();
        EXPECT_LE(b.y1, a.y + a.height + eps) << item.graphic->gameObject().name();
    }
    // The loop above would also pass for a backdrop that shrank to nothing, so its edges and width
    // are compared with the area itself.
    const Bounds back = boundsOf(RectTransform::of(*backdrop));
    EXPECT_NEAR(back.x0, a.x, eps);
    EXPECT_NEAR(back.y1, a.y + a.height, eps);
    EXPECT_NEAR(back.x1 - back.x0, a.width, eps);
    const Bounds btn = boundsOf(RectTransform::of(*close));
    EXPECT_NEAR(btn.x1, a.x + a.width, eps) << "the corner button sits at the safe area's corner";
    EXPECT_NEAR(btn.y1, a.y + a.height, eps);
    for (GameObject* covering : {cover, dimmer}) {
        SCOPED_TRACE(covering->name());
        const Bounds full = boundsOf(RectTransform::of(*covering));
        EXPECT_NEAR(full.x0, 0, eps);
        EXPECT_NEAR(full.y0, 0, eps);
        EXPECT_NEAR(full.x1, o.width, eps);
        EXPECT_NEAR(full.y1, o.height, eps);
    }
    const Bounds kept = boundsOf(RectTransform::of(*dimmerButton));
    EXPECT_NEAR(kept.x1, a.x + a.width, eps) << "what a cover holds stays in the safe area";
    EXPECT_NEAR(kept.y1, a.y + a.height, eps);
    const Bounds full = boundsOf(RectTransform::of(*cover));
    EXPECT_NEAR(full.x0, 0, eps);
    EXPECT_NEAR(full.y0, 0, eps);
    EXPECT_NEAR(full.x1, o.width, eps);
    EXPECT_NEAR(full.y1, o.height, eps);

    // Taps reach the button where it is drawn, and the notch's corner of the screen takes nothing.
    const Vec2 onButton{(btn.x0 + btn.x1) / 2, o.height - (btn.y0 + btn.y1) / 2};
    // The dimmer's button lies on the same corner as the backdrop's and has the same name.
    // Switching the dimmer off and laying out again leaves only the backdrop's button to hit.
    dimmer->setActive(false);
    UiSystem::get()->layout();
    // raycast counts y from the top while bounds count from the bottom, hence the flip. In
    // portrait the button spans x 600 to 720 and y 1110 to 1190, so its centre (660, 1150) is cast
    // at (660, 130).
    EXPECT_EQ(UiSystem::get()->raycast(onButton), close);
    // Two pixels in from the top-right corner is inside the top strip in portrait and the side
    // strip in landscape.
    EXPECT_EQ(UiSystem::get()->raycast({o.width - 2.0f, 2.0f}), nullptr);
    // The insets are set through a static call, not on the fixture, so they are put back for the
    // tests that follow.
    Device::setSafeAreaInsets({});
}

// Landscape has insets at the sides and the bottom, portrait at the top and the bottom, so between
// them all four edges move.
INSTANTIATE_TEST_SUITE_P(BothWays, SafeAreaLayout,
                         ::testing::Values(Orientation{"landscape", 1280, 720, {80, 0, 40, 20}},
                                           Orientation{"portrait", 720, 1280, {0, 90, 0, 40}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SafeArea, TheFlagAndItsValues) {
    // Accepted values are four whole numbers split by commas. A wrong count, a minus sign,
    // letters, a missing number or a fraction gives nullopt rather than a partly filled result.
    struct Case {
        const char* text;
        std::optional<SafeAreaInsets> insets;
    } cases[] = {
        {"0,80,0,40", SafeAreaInsets{0, 80, 0, 40}},
        {"12,0,7,0", SafeAreaInsets{12, 0, 7, 0}},
        {"1,2,3", std::nullopt},
        {"1,2,3,4,5", std::nullopt},
        {"-1,0,0,0", std::nullopt},
        {"a,b,c,d", std::nullopt},
        {"1,,3,4", std::nullopt},
        {"1.5,0,0,0", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Device::parseSafeArea(c.text), c.insets) << c.text;

    RuntimeOptions o;
    // The flag has to be in the options before the Runtime is built, since the insets are expected
    // right after construction.
    o.flags["safe-area"] = "10,20,30,40";
    Runtime rt(o);
    EXPECT_EQ(Device::safeAreaInsets(), (SafeAreaInsets{10, 20, 30, 40}));
    // The driver sets and reports them.
    Driver driver(rt);
    // The driver's insets replace the flag's. On the 1280 x 720 screen, 90 off the top and 40 off
    // the bottom leave 720 - 90 - 40 = 590, starting at y = 40.
    auto answer = driver.handle(nlohmann::json::parse(R"({"cmd":"device","safeArea":[0,90,0,40]})"));
    EXPECT_EQ(answer["safeArea"], nlohmann::json::parse("[0,90,0,40]"));
    EXPECT_EQ(answer["safeRect"], nlohmann::json::parse(R"({"x":0,"y":40,"width":1280,"height":590})"));
    EXPECT_EQ(driver.handle(nlohmann::json::parse(R"({"cmd":"device","safeArea":[0,-1,0,0]})"))["ok"], false);
    // Insets larger than the screen still leave a pixel each way.
    Device::setSafeAreaInsets({5000, 0, 5000, 0});
    // 5000 from each side is far more than the 1280 pixels there are, yet the width must stay at
    // least 1 and the right edge on the screen.
    const SafeArea a = Device::safeArea();
    EXPECT_GE(a.width, 1);
    EXPECT_LE(a.x + a.width, Screen::width());
    Device::setSafeAreaInsets({});
}

} // namespace
} // namespace ui_test
