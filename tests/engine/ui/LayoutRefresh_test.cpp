// The interface lays out again only when something it reads changed: every kind of change must
// leave the same layout a full pass would, and an unchanged interface must not be laid out again.
#include "engine/ui/UiFixture.h"

#include "engine/core/Objects.h"
#include "engine/device/Device.h"
#include "engine/ui/MenuNavigation.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ui_test {
namespace {

// A small HUD: a panel holding an image, a label, a button, a slider with its fill and handle, a
// faded group and a hidden element; a turning pointer with a tip; a clipped list with a best-fit
// caption; a second canvas drawn over the first.
struct Hud {
    // Declared ahead of the pointers because the constructor body makes both canvases through it;
    // being the first member, it is also the last to be destroyed.
    UiFixture f;
    // The pointers from here down only refer to scene objects; Hud deletes none of them. Some
    // cases destroy what they point to (image, pointer, pivot, button), so code that runs after a
    // change may read just label and caption, which no case destroys.
    GameObject* canvas;
    GameObject* over;
    GameObject* panel;
    GameObject* image;
    GameObject* hidden;
    Text* label;
    Button* button;
    Slider* slider;
    RectTransform* fill;
    GameObject* pivot;
    GameObject* pointer;
    GameObject* faded;
    GameObject* list;
    Text* caption;

    // Builds the scene from the outside in, sets the component fields, and finishes with a layout,
    // so a test starts from an interface that is already laid out and its change is what the next
    // refresh has to find.
    Hud() {
        canvas = f.canvas("Hud");
        over = f.canvas("Over");
        // An explicit order keeps this canvas above the first; a case further down sets it to -1
        // to change the drawing order without moving a rectangle.
        over->getComponent<Canvas>()->sortingOrder = 1;
        UiFixture::element("Badge", over, {300, 200}, {40, 40});
        panel = UiFixture::element("Panel", canvas, {0, 0}, {600, 300});
        image = UiFixture::element("Image", panel, {-200, 100}, {80, 80});
        GameObject* text = UiFixture::element("Label", panel, {0, 100}, {300, 40}, false);
        label = text->addComponent<Text>();
        label->text = "Ammo 30";
        label->fontSize = 20;
        button = UiFixture::button("Fire", panel, {200, -100}, {120, 60}, nullptr);
        GameObject* bar = UiFixture::element("Bar", panel, {0, -100}, {200, 20});
        slider = bar->addComponent<Slider>();
        slider->value = 0.5f;
        // The zero size is deliberate: the slider gives the fill its extent. In Layout_test.cpp a
        // bar 200 wide at a quarter of its range gives such a fill a width of 50.
        GameObject* fillObj = UiFixture::element("Fill", bar, {0, 0}, {0, 0});
        fill = &RectTransform::of(*fillObj);
        slider->fillRect = fill;
        GameObject* handle = UiFixture::element("Handle", bar, {0, 0}, {10, 20});
        slider->handleRect = &RectTransform::of(*handle);
        hidden = UiFixture::element("Hidden", panel, {0, 0}, {50, 50});
        // Switched off before the layout at the end of the constructor, so the cases that show it
        // bring in an element the starting layout did not place.
        hidden->setActive(false);
        faded = UiFixture::element("Faded", panel, {-200, -100}, {100, 60});
        faded->addComponent<CanvasGroup>()->alpha = 0.8f;
        UiFixture::element("Dim", faded, {0, 10}, {40, 20});
        // The pointer sits 80 above this element's centre and carries the tip, so turning the
        // pivot swings both along an arc although neither of their own fields changes.
        pivot = UiFixture::element("Pivot", canvas, {-400, 200}, {200, 200}, false);
        pointer = UiFixture::element("Pointer", pivot, {0, 80}, {30, 40});
        UiFixture::element("Tip", pointer, {0, 25}, {10, 10});
        list = UiFixture::element("List", canvas, {400, -200}, {200, 120});
        list->addComponent<RectMask2D>();
        // Placed to overhang the mask: centred at 40 and 260 wide, the row spans -90 to 170 while
        // the list spans -100 to 100. The 70 units past the right edge give the clip something to
        // cut.
        GameObject* row = UiFixture::element("Row", list, {40, -30}, {260, 50});
        GameObject* cap = UiFixture::element("Caption", row, {0, 0}, {240, 40}, false);
        caption = cap->addComponent<Text>();
        caption->text = "Mission 04: the long road home";
        // With best fit on, the shown size is worked out between 8 and 30 from the words and the
        // rectangle, so resizing the caption or its surroundings can alter the text as well as the
        // boxes.
        caption->resizeTextForBestFit = true;
        caption->resizeTextMinSize = 8;
        caption->resizeTextMaxSize = 30;
        // Settles the whole scene before a test touches it. Without this, the first refresh would
        // be dealing with a new interface and would say nothing about how a single change is
        // handled.
        UiSystem::get()->layout();
    }

    // Everything a layout leaves for drawing, hit testing and readers.
    struct Shot {
        // The six lists down to rects run in parallel, one entry for each item in the order
        // items() yields, so a wrong order alone makes two shots differ. Graphics are compared by
        // address, which means a comparison makes sense just between shots of the same Hud.
        std::vector<const Graphic*> graphics;
        std::vector<Color> tints;
        std::vector<Vec4> clips;
        std::vector<bool> raycasts;
        std::vector<Mat4> matrices;
        std::vector<Vec4> rects; // x, y, width, height in the rectangle's own space
        // Every shown rectangle, drawn or not: its rectangle, world matrix and transform position.
        std::vector<Vec4> allRects;
        // Kept apart from the item matrices because an element with no graphic, such as the pivot,
        // still has a matrix that its children and other readers depend on.
        std::vector<Mat4> allMatrices;
        std::vector<Vec3> positions;
        std::vector<std::string> lines, captionLines;
        // These stay zero, and the lines empty, in a shot taken by shot() alone; shotWithText()
        // fills them.
        int shownSize = 0, captionSize = 0;
        // Compares member by member with each type's own equality and adds no tolerance here, so a
        // partial layout has to reach the same values as a full one, not merely close ones. A
        // field added to Shot joins the comparison by itself.
        bool operator==(const Shot&) const = default;
    };
    // Walks the tree depth first, parent before children, appending to the shot. The fixed order
    // lets two walks of an unchanged tree be compared entry by entry.
    static void shootRects(GameObject& o, Shot& s) {
        // Ends the whole branch, since nothing under an inactive object is shown. Rectangles there
        // may hold old values until they are shown again, and comparing them would report
        // differences nobody can see.
        if (!o.activeInHierarchy()) return;
        // An object without a rectangle adds no entry, but the walk still goes on to its children
        // below.
        if (auto* rt = o.getComponent<RectTransform>()) {
            const Rect r = rt->rect();
            s.allRects.push_back({r.x, r.y, r.width, r.height});
            s.allMatrices.push_back(rt->worldMatrix);
            // Layout also drives the transform, which other code reads for positions, so the
            // transform is checked beside the matrix: one could be brought up to date and the
            // other forgotten.
            s.positions.push_back(o.transform().localPosition());
        }
        for (auto& c : o.children())
            shootRects(*c, s);
    }
    // Reads the current UiSystem and Runtime rather than a particular Hud, so it must be called
    // while the Hud under test is alive.
    static Shot shot() {
        Shot s;
        for (const auto& i : UiSystem::get()->items()) {
            s.graphics.push_back(i.graphic);
            s.tints.push_back(i.tint);
            s.clips.push_back(i.clip);
            s.raycasts.push_back(i.raycast);
            s.matrices.push_back(i.rect->worldMatrix);
            const Rect r = i.rect->rect();
            s.rects.push_back({r.x, r.y, r.width, r.height});
        }
        for (auto& root : Runtime::current().activeScene().roots())
            shootRects(*root, s);
        return s;
    }
    // Adds the text results, which the item list does not carry: a label that kept its old
    // wrapping would have the same graphic, matrix and rectangle and would pass shot() unnoticed.
    Shot shotWithText() const {
        Shot s = shot();
        s.lines = label->lines();
        s.shownSize = label->shownSize();
        s.captionLines = caption->lines();
        s.captionSize = caption->shownSize();
        return s;
    }
};

// Each case changes a fresh Hud, refreshes, and takes a shot; then a full layout runs on the same
// scene and a second shot is taken. The full pass serves as the reference, so no expected
// coordinates are written down, and a new kind of change needs just one more entry in the table.
TEST(UiLayoutRefresh, EveryChangeLeavesTheLayoutAFullPassWould) {
    struct Case {
        const char* what;
        std::function<void(Hud&)> change;
    };
    const Case cases[] = {
        {"an anchored position", [](Hud& h) { RectTransform::of(*h.image).anchoredPosition.x += 15; }},
        {"a size",
         [](Hud& h) {
             RectTransform::of(*h.panel).sizeDelta = {500, 250};
         }},
        {"anchors",
         [](Hud& h) {
             // Only the lower anchor moves, so the image stretches as well as shifts: its anchors
             // now span half of the 600 by 300 panel, and with its size of 80 by 80 added it
             // becomes 380 by 230.
             RectTransform::of(*h.image).anchorMin = {0, 0};
         }},
        {"a pivot",
         [](Hud& h) {
             // The pivot point stays on the canvas's centre while the panel moves around it: with
             // the top-left corner there instead of the middle, the panel and its children go 300
             // right and 150 down.
             RectTransform::of(*h.panel).pivot = {0, 1};
         }},
        {"a screen cover", [](Hud& h) { RectTransform::of(*h.image).coverScreen = true; }},
        {"a transform's scale",
         [](Hud& h) {
             h.image->transform().setLocalScale({2, 2, 1});
         }},
        {"a transform's rotation",
         [](Hud& h) {
             h.panel->transform().setLocalRotation(eulerDegrees({0, 0, 30}));
         }},
        {"an element shown", [](Hud& h) { h.hidden->setActive(true); }},
        {"an element hidden", [](Hud& h) { h.image->setActive(false); }},
        {"a graphic switched off", [](Hud& h) { h.image->getComponent<Image>()->setEnabled(false); }},
        {"a graphic switched off on a hidden element, then shown",
         [](Hud& h) {
             h.hidden->getComponent<Image>()->setEnabled(false);
             // Runs while the element is still hidden, so the switch-off may be used up here with
             // nothing to show for it. Showing the element afterwards must still find its graphic
             // off.
             UiSystem::get()->refresh();
             h.hidden->setActive(true);
         }},
        {"an element added",
         [](Hud& h) {
             UiFixture::element("New", h.panel, {50, 50}, {30, 30});
         }},
        {"an element destroyed",
         [](Hud& h) {
             destroy(h.image);
             // A step of zero seconds ends the frame without letting any time pass.
             Runtime::current().tick(0); // the destruction takes effect at the frame's end
         }},
        {"a component destroyed",
         [](Hud& h) {
             destroy(h.image->getComponent<Image>());
             Runtime::current().tick(0);
         }},
        {"an element moved to another parent",
         [](Hud& h) { h.image->setParent(&h.slider->gameObject(), false); }},
        {"an element moved just after its old parent was changed",
         [](Hud& h) {
             // The old parent's chain is marked first, then the moved element must still reach the
             // new canvas.
             h.hidden->setActive(true);
             h.hidden->setParent(h.over, false);
             UiFixture::element("Child", h.hidden, {5, 5}, {10, 10});
         }},
        {"the screen size", [](Hud&) { Screen::setSize(Screen::width() - 256, Screen::height() + 48); }},
        {"the safe area",
         [](Hud&) {
             // This setting belongs to the device, not to the Hud, so it outlives the case; the
             // loop clears it before building the next Hud.
             Device::setSafeAreaInsets({40, 0, 40, 20});
         }},
        {"the canvas scaler",
         [](Hud& h) {
             h.canvas->getComponent<CanvasScaler>()->referenceResolution = {800, 600};
         }},
        {"the canvas keeping to the safe area",
         [](Hud& h) {
             Device::setSafeAreaInsets({40, 0, 0, 0});
             // With zero insets, keeping to the safe area or not gives the same result, so the
             // insets are set and laid out first. The flag below is then the one change left for
             // the refresh.
             UiSystem::get()->layout();
             h.canvas->getComponent<Canvas>()->keepInSafeArea = false;
         }},
        {"the sorting order", [](Hud& h) { h.over->getComponent<Canvas>()->sortingOrder = -1; }},
        {"a canvas hidden", [](Hud& h) { h.over->setActive(false); }},
        {"a canvas added",
         [](Hud& h) {
             UiFixture::element("Badge", h.f.canvas("Third"), {0, 0}, {20, 20});
         }},
        {"a button made not interactable", [](Hud& h) { h.button->interactable = false; }},
        {"a button's colour",
         [](Hud& h) {
             h.button->normalColor = {1, 0, 0, 1};
         }},
        {"the keyboard focus",
         [](Hud& h) {
             setFocusShown(true);
             Selection::set(&h.button->gameObject());
         }},
        {"a slider's value", [](Hud& h) { h.slider->value = 0.9f; }},
        {"a slider made not interactable", [](Hud& h) { h.slider->interactable = false; }},
        {"a slider's fill dropped", [](Hud& h) { h.slider->fillRect = nullptr; }},
        {"a text", [](Hud& h) { h.label->text = "Ammo 30 of 120, reload now"; }},
        {"a text's size", [](Hud& h) { h.label->fontSize = 32; }},
        {"a pivot turned under its canvas",
         [](Hud& h) { h.pivot->transform().setLocalRotation(eulerDegrees({0, 0, -75})); }},
        {"a pointer moved out on its turned pivot",
         [](Hud& h) {
             // Two changes on one branch: the pointer goes from 80 to 110 away from the pivot's
             // centre, along a direction that is itself turned. It has to be placed with its
             // parent's new matrix, not the one from before the turn.
             h.pivot->transform().setLocalRotation(eulerDegrees({0, 0, 140}));
             RectTransform::of(*h.pointer).anchoredPosition.y += 30;
         }},
        {"a pointer hidden and its pivot turned",
         [](Hud& h) {
             h.pointer->setActive(false);
             h.pivot->transform().setLocalRotation(eulerDegrees({0, 0, 20}));
         }},
        {"an element shown while a sibling moved",
         [](Hud& h) {
             h.hidden->setActive(true);
             RectTransform::of(*h.image).anchoredPosition = {-150, 20};
         }},
        {"an element shown and one of its children changed while it was hidden",
         [](Hud& h) {
             h.pivot->setActive(false);
             // The refresh sees the branch go. The resize that follows happens inside a hidden
             // branch, and the new 60 by 20 must appear once the pivot is shown again.
             UiSystem::get()->refresh();
             RectTransform::of(*h.pointer).sizeDelta = {60, 20};
             h.pivot->setActive(true);
         }},
        {"a child moved to the end of its siblings",
         [](Hud& h) {
             // Leaving and coming back ends with the same parent and the same fields, but the
             // image, until now the panel's first child, is now its last, so what changes is the
             // drawing order.
             h.image->setParent(h.over, false);
             h.image->setParent(h.panel, false);
         }},
        {"an element destroyed and another made in its place",
         [](Hud& h) {
             destroy(h.image);
             Runtime::current().tick(0);
             // The new element has the old one's name and may even be given its memory, so
             // anything remembered about the destroyed image must not be taken to describe this
             // one.
             UiFixture::element("Image", h.panel, {-180, 90}, {60, 60});
         }},
        {"an element destroyed after its child changed",
         [](Hud& h) {
             // Leaves a change waiting on the pointer when its parent is destroyed. The refresh
             // must cope with a noted element that has gone in the meantime.
             RectTransform::of(*h.pointer).anchoredPosition.x = 10;
             destroy(h.pivot);
             Runtime::current().tick(0);
         }},
        {"a control added to an image", [](Hud& h) { h.image->addComponent<Button>()->interactable = false; }},
        {"a group's opacity", [](Hud& h) { h.faded->getComponent<CanvasGroup>()->alpha = 0.25f; }},
        {"a group switched off",
         [](Hud& h) {
             h.faded->getComponent<CanvasGroup>()->setEnabled(false);
         }},
        {"a group added above a group",
         [](Hud& h) {
             h.panel->addComponent<CanvasGroup>()->alpha = 0.5f;
         }},
        {"a mask's size", [](Hud& h) { RectTransform::of(*h.list).sizeDelta = {140, 80}; }},
        {"a mask switched off", [](Hud& h) { h.list->getComponent<RectMask2D>()->setEnabled(false); }},
        {"a best-fit text's rectangle", [](Hud& h) { RectTransform::of(h.caption->gameObject()).sizeDelta = {120, 30}; }},
        {"a best-fit text's parent", [](Hud& h) { RectTransform::of(*h.list->child(0)).sizeDelta = {100, 50}; }},
        {"the canvas's raycaster switched off",
         [](Hud& h) {
             h.canvas->getComponent<GraphicRaycaster>()->setEnabled(false);
         }},
        {"a canvas put inside another",
         [](Hud& h) {
             h.over->setParent(h.panel, false);
         }},
        {"a canvas kept across scenes, now drawn after one of the scene's",
         [](Hud& h) {
             UiFixture::element("Badge", h.f.canvas("Third"), {-300, -200}, {20, 20});
             // Settles the drawing order with the third canvas in it, so that the move on the next
             // line is the only thing the refresh has to notice.
             UiSystem::get()->layout();
             dontDestroyOnLoad(h.canvas);
         }},
        {"a rectangle put on an element that had none",
         [](Hud& h) {
             // Created without a rectangle; adding the graphic is what gives it one, so the
             // element joins the interface through a component rather than by being created or
             // moved.
             GameObject* bare = GameObject::create("Bare", h.panel);
             bare->addComponent<Image>();
         }},
        // A second change after a refresh that laid out part of the interface: what that refresh
        // noted must let the next change show, wherever it is.
        {"a pivot turned twice",
         [](Hud& h) {
             h.pivot->transform().setLocalRotation(eulerDegrees({0, 0, 30}));
             UiSystem::get()->refresh();
             h.pivot->transform().setLocalRotation(eulerDegrees({0, 0, 60}));
         }},
        {"a pivot turned, then its pointer moved",
         [](Hud& h) {
             h.pivot->transform().setLocalRotation(eulerDegrees({0, 0, 30}));
             UiSystem::get()->refresh();
             RectTransform::of(*h.pointer).anchoredPosition.y += 25;
         }},
        {"a pivot turned, then a button's colour",
         [](Hud& h) {
             h.pivot->transform().setLocalRotation(eulerDegrees({0, 0, 30}));
             UiSystem::get()->refresh();
             // The button hangs under the panel, outside the branch that the first refresh laid
             // out, so this change must be noticed in a part that refresh had no need to visit.
             h.button->normalColor = {0, 1, 0, 1};
         }},
        {"a button made not interactable, then interactable again",
         [](Hud& h) {
             h.button->interactable = false;
             UiSystem::get()->refresh();
             h.button->interactable = true;
         }},
        {"a control added to an image, then its state changed",
         [](Hud& h) {
             // The image was built without a control, so the refresh has to take note of the new
             // button; otherwise the later change of its state would go unseen.
             Button* added = h.image->addComponent<Button>();
             added->interactable = false;
             UiSystem::get()->refresh();
             added->interactable = true;
         }},
        {"a control removed from a button, then its rectangle moved",
         [](Hud& h) {
             // Taken before the button is destroyed, because h.button can no longer be used to
             // reach the element afterwards.
             GameObject& fire = h.button->gameObject();
             destroy(h.button);
             Runtime::current().tick(0);
             RectTransform::of(fire).anchoredPosition.x -= 20;
         }},
        {"an element added, then turned",
         [](Hud& h) {
             GameObject* added = UiFixture::element("New", h.panel, {50, 50}, {30, 30});
             UiSystem::get()->refresh();
             // The element's first layout came from a partial refresh rather than a full one, and
             // it must react to later changes just as the older elements do.
             added->transform().setLocalRotation(eulerDegrees({0, 0, 45}));
         }},
        {"a group's opacity changed twice",
         [](Hud& h) {
             h.faded->getComponent<CanvasGroup>()->alpha = 0.25f;
             UiSystem::get()->refresh();
             h.faded->getComponent<CanvasGroup>()->alpha = 0.6f;
         }},
        {"a slider's value, then its handle moved",
         [](Hud& h) {
             h.slider->value = 0.1f;
             UiSystem::get()->refresh();
             h.slider->handleRect->sizeDelta = {30, 30};
         }},
        {"a text changed, then its rectangle",
         [](Hud& h) {
             h.label->text = "Ammo 29";
             UiSystem::get()->refresh();
             // Wrapping depends on both the words and the width. The first refresh has already
             // wrapped the new words at 300, and this narrows the box to 90, so that result must
             // not be reused.
             RectTransform::of(h.label->gameObject()).sizeDelta = {90, 40};
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Device insets and the focus switch are shared by all cases, so they are cleared before
        // the Hud is built; its first layout would otherwise start from what the previous case
        // left.
        Device::setSafeAreaInsets({});
        setFocusShown(false);
        Hud h;
        // Fetched anew after each Hud is built, so the reference belongs to the runtime that is
        // current for this case.
        UiSystem& ui = *UiSystem::get();
        k.change(h);
        ui.refresh();
        // Must be taken before the full layout below, which would put right whatever the refresh
        // missed and hide the difference.
        const Hud::Shot refreshed = h.shotWithText();
        ui.layout();
        // An expectation rather than an assertion, so a failing case still reaches the screen
        // reset and the remaining cases run. SCOPED_TRACE names the case in the message.
        EXPECT_TRUE(refreshed == h.shotWithText());
        Screen::setSize(0, 0); // back to the runtime's own screen
    }
    // The loop clears these before a case, not after it, so the last case needs its own clean-up
    // for the sake of the tests that follow.
    Device::setSafeAreaInsets({});
    setFocusShown(false);
}

// The companion to the test above: that one would also pass if each refresh laid out everything,
// so this one counts the work done. The counts follow from the shape of the Hud and change if
// elements are added to the branches used here.
TEST(UiLayoutRefresh, AChangeLaysOutOnlyTheRectanglesItCanMove) {
    struct Case {
        const char* what;
        std::function<void(Hud&)> change;
        int rects;        // laid out again; -1: every one
        bool everything;  // a full layout
    };
    // Turning the pivot costs three: itself, the pointer and the tip. Moving the pointer costs
    // two, as the pivot above it stays put. The slider's three are the bar, its fill and its
    // handle; the group's two are Faded and Dim. Hiding or destroying places nothing new, and new
    // words do not resize their box, so those cost none.
    const Case cases[] = {
        {"a pivot turned", [](Hud& h) { h.pivot->transform().setLocalRotation(eulerDegrees({0, 0, 30})); }, 3, false},
        {"a pointer moved on its pivot", [](Hud& h) { RectTransform::of(*h.pointer).anchoredPosition.y = 90; }, 2,
         false},
        {"an element shown", [](Hud& h) { h.hidden->setActive(true); }, 1, false},
        {"an element hidden", [](Hud& h) { h.image->setActive(false); }, 0, false},
        {"an element added", [](Hud& h) { UiFixture::element("New", h.panel, {50, 50}, {30, 30}); }, 1, false},
        {"an element destroyed",
         [](Hud& h) {
             destroy(h.pointer);
             Runtime::current().tick(0);
         },
         0, false},
        {"a button's state", [](Hud& h) { h.button->interactable = false; }, 1, false},
        {"a slider's value", [](Hud& h) { h.slider->value = 0.2f; }, 3, false},
        {"a group's opacity", [](Hud& h) { h.faded->getComponent<CanvasGroup>()->alpha = 0.3f; }, 2, false},
        {"a text's words", [](Hud& h) { h.label->text = "Ammo 12"; }, 0, false},
        {"the screen turned", [](Hud&) { Screen::setSize(Screen::height(), Screen::width()); }, -1, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Hud h;
        UiSystem& ui = *UiSystem::get();
        // Both counters are running totals that already include the layout made while the Hud was
        // built, so they are read before the change and compared as differences.
        const uint64_t full = ui.fullLayoutCount(), rects = ui.rectsLaidOut();
        k.change(h);
        ui.refresh();
        EXPECT_EQ(ui.fullLayoutCount() - full, k.everything ? 1u : 0u);
        // A negative count marks the case where the number of rectangles is not pinned down; there
        // the full-layout counter alone is checked.
        if (k.rects >= 0) {
            EXPECT_EQ(ui.rectsLaidOut() - rects, static_cast<uint64_t>(k.rects));
        }
        Screen::setSize(0, 0);
    }
}

// Uses whole frames instead of calling refresh directly, so it also shows that a tick does not
// force a layout of its own. The steps share one starting count and build on each other, so their
// order matters.
TEST(UiLayoutRefresh, AnUnchangedInterfaceIsNotLaidOutAgain) {
    Hud h;
    UiSystem& ui = *UiSystem::get();
    Runtime& rt = Runtime::current();
    rt.tick(1.0 / 60);
    // Read after one complete frame, so that anything still waiting from building the Hud is not
    // charged to the frames below.
    const uint64_t before = ui.layoutCount();
    // Reading positions and drawing state changes nothing.
    (void)h.image->transform().position();
    (void)RectTransform::of(*h.panel).rect();
    for (int i = 0; i < 10; ++i)
        rt.tick(1.0 / 60);
    EXPECT_EQ(ui.layoutCount(), before);
    // A change elsewhere in the scene does not reach the interface.
    GameObject* world = GameObject::create("Prop");
    // Moving a plain object, and below that adding and switching off a child, are the same kinds
    // of event that matter inside a canvas. Here they happen under a root with no canvas, so the
    // count must stay put.
    world->transform().setPosition({1, 2, 3});
    GameObject::create("Spark", world)->setActive(false);
    rt.tick(1.0 / 60);
    EXPECT_EQ(ui.layoutCount(), before);
    // A new text is wrapped again without laying the rectangles out afresh.
    h.label->text = "Ammo 29";
    rt.tick(1.0 / 60);
    EXPECT_EQ(ui.layoutCount(), before);
    // The cache holds the words that were last wrapped, so this proves the label really was
    // processed again; the unchanged count alone would also fit a label that had been overlooked.
    EXPECT_EQ(h.label->cache.text, "Ammo 29");
    // A real change is laid out once, then holds.
    RectTransform::of(*h.image).anchoredPosition.y -= 10;
    rt.tick(1.0 / 60);
    rt.tick(1.0 / 60);
    // Two frames ran after the move: the first lays it out, and the second must find nothing left
    // to do. A change that was never cleared would give before + 2.
    EXPECT_EQ(ui.layoutCount(), before + 1);
}

} // namespace
} // namespace ui_test
