#pragma once
// The interface system: lays out every canvas, keeps the draw order, hit-tests pointers and routes
// this frame's pointer events to buttons, sliders and scroll views. It runs the same with and without
// a window.
#include "engine/core/Runtime.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <map>
#include <memory>
#include <vector>

namespace engine::ui {

class Button;
class Slider;
class ScrollRect;
class Text;

class UiSystem : public System {
  public:
    explicit UiSystem(Runtime& rt) : rt_(rt) {}

    // The running game's interface system (null without a runtime).
    static UiSystem* get();

    void frameBegin() override;
    // Brings the layout up to date after the frame's handlers, so positions are current for drawing
    // and for readers between frames (headless too).
    void afterUpdate() override { refresh(); }
    void sceneUnloading(Scene&) override;

    // Lays out every shown canvas and rebuilds the draw order.
    void layout();
    // Brings the layout up to date with what changed since the last one: an object or component
    // under a canvas shown, hidden, added, removed or moved, a rectangle's anchors, pivot, position
    // or size, a transform, a control's state, a group's opacity. Only the subtree of each changed
    // object is laid out again (nothing in a rectangle's layout depends on its children); a change
    // to a canvas itself, the screen or its safe area lays everything out. Texts whose words or
    // sizes changed are wrapped again on their own. An interface that does not change costs a
    // comparison per rectangle. The result is the one a full layout gives.
    void refresh();
    // How many layout passes have run, whole or of changed parts only (for benchmarks and tests);
    // how many of them laid out every canvas; how many rectangles they placed.
    uint64_t layoutCount() const { return layouts_; }
    uint64_t fullLayoutCount() const { return fullLayouts_; }
    uint64_t rectsLaidOut() const { return rectsLaidOut_; }

    // Canvases announce themselves while enabled, so layout never walks the whole scene.
    void addCanvas(Canvas* c);
    void removeCanvas(Canvas* c);

    // What is drawn, bottom first, as of the last layout.
    struct Item {
        Graphic* graphic;
        RectTransform* rect;
        Canvas* canvas;
        Color tint;   // the owning control's state colour
        Vec4 clip;    // screen pixels (x0, y0, x1, y1), y up
        bool raycast; // the canvas has a raycaster
    };
    const std::vector<Item>& items() const { return laid_.items; }

    // The topmost shown raycast-target graphic under a screen point (pixels, top-left origin), after
    // a fresh layout; null when nothing is hit.
    GameObject* raycast(Vec2 screenPoint);
    // Routes one pointer event now (normally done for this frame's events in frameBegin).
    void route(const PointerEvent& e);

    // The object the last pointer-down hit (null when it hit nothing); for tests and automation.
    GameObject* lastPressHit() const { return lastHit_.get(); }
    // Its path when it was hit ("" for nothing), kept even if the tap destroyed it.
    const std::string& lastPressPath() const { return lastHitPath_; }

  private:
    std::vector<Canvas*> canvases_; // every enabled canvas, top-level or nested
    bool canvasesChanged_ = true;
    struct PointerState {
        ObjectRef press; // the button that would be clicked
        ObjectRef drag;  // the slider or scroll view a drag moves
        Vec2 down{0, 0}, last{0, 0};
        bool dragging = false;
        float scale = 1;
    };

    // What the last layout made and read, object by object in drawing order, to tell whether it
    // still holds and which parts of it to lay out again (UiRefresh.cpp).
    struct Node {
        GameObject* object;
        std::weak_ptr<GameObject> self; // expires with the object, so a new one at its address is not taken for it
        RectTransform* rect;
        uint32_t transformVersion = 0;
        uint64_t revision = 0; // of the object's subtree
        // Counts in its subtree (itself included) and of its own, in the lists below.
        uint32_t nodes = 1, items = 0, texts = 0, groups = 0;
        uint32_t ownItems = 0, ownTexts = 0, ownGroups = 0;
        // The control that tints its graphics, and the state it was drawn in.
        Button* button = nullptr;
        Slider* slider = nullptr;
        Color tint{1, 1, 1, 1};
        float value = 0;
        bool interactable = false;
        RectTransform* fill = nullptr;
        RectTransform* handle = nullptr;
        bool mask = false;
        // What it hands its children: the clip after its mask, the opacity after its groups.
        Vec4 childClip{0, 0, 0, 0};
        float childAlpha = 1;
    };
    struct TextWatch {
        Text* text;
        RectTransform* rect;
        Canvas* canvas;
    };
    struct GroupWatch {
        CanvasGroup* group;
        float alpha;
        bool enabled;
    };
    struct Laid {
        std::vector<Node> nodes;
        std::vector<Item> items;
        std::vector<TextWatch> texts;
        std::vector<GroupWatch> groups;
        void clear();
    };
    struct CanvasWatch {
        Canvas* canvas;
        Vec4 area; // screen pixels it covered: x, y, width, height
        float scale;
        int sortingOrder;
        bool raycast;
        Vec2 screen;
    };
    // Where the walk stands in each list.
    struct At {
        size_t node = 0, item = 0, text = 0, group = 0;
    };

    GameObject* hitTest(Vec2 screenPoint) const;
    // The shown top-level canvases in drawing order.
    std::vector<Canvas*> topCanvases();
    // Whether the canvases the last layout drew are still the top-level ones, in the same order.
    bool canvasOrderHolds();
    void layoutCanvas(Canvas& canvas, Laid& out);
    // Places a child's rectangle in its parent's, as the last layout left the parent.
    static RectTransform& place(GameObject& child, RectTransform& parent);
    // Grows a screen cover (RectTransform::coverScreen) over the whole screen.
    static void coverTheScreen(const RectTransform& parent, RectTransform& rt);
    void visit(GameObject& o, RectTransform& rt, Canvas& canvas, Vec4 clip, bool raycast, float alpha, Laid& out);
    void releasePointer(int id);
    // Notes what the layout just made read, so later changes show: all of it, or after a layout
    // over the changed subtrees' own records, only what that layout may have changed.
    void watchLaidOut();
    void watchRelaid();
    void watchNode(size_t index);
    void finishWatch();
    // Notes the subtree revisions that moved; a subtree whose root's revision holds is skipped whole.
    void noteRevisions();

    // Every rectangle's placement as the last layout left it, in the nodes' order; the nodes with a
    // control; the watched transforms' change count then. An interface none of whose canvases'
    // revisions moved is still when these hold, which a flat pass over them tells (stillHolds).
    struct Probe {
        const RectTransform* rect;
        RectTransform::Placement placement;
        // Whether the rectangle's placement differs from the one noted, bit for bit (cheaper than
        // comparing numbers, and equal bits lay out the same).
        bool moved() const;
    };
    std::vector<Probe> probes_;
    std::vector<uint32_t> controls_;
    uint64_t transformsSeen_ = 0;
    bool stillHolds() const;
    // A control's state as it was drawn (`focused`: the object showing the keyboard focus).
    bool controlHolds(const Node& n, const GameObject* focused) const;
    // Wraps again the texts whose words or size changed.
    void layoutTexts();

    // The refresh: marks what changed since the last layout, then lays out only those subtrees.
    enum Mark : uint8_t { kDirty = 1, kChildrenChanged = 2, kBelow = 4 };
    // Marks one node and what below it changed; `parent` is its parent's node (none for a canvas),
    // `parentReshaped` whether the parent's subtree revision changed.
    bool check(const At& at, size_t parent, bool parentReshaped);
    bool sameComponents(const Node& n, const At& at) const;
    bool sameChildren(const Node& n, size_t index) const;
    bool stillChild(const Node& child, const GameObject& parent) const;
    // Copies a node that holds, laying out again what below it changed.
    void rebuild(const At& at, Canvas& canvas, bool raycast);
    void refreshInPlace();

    Laid laid_, next_;
    std::vector<CanvasWatch> watchedCanvases_;
    std::vector<uint8_t> marks_;
    // Kept from frame to frame, so a refresh allocates nothing: the children found again while
    // children come and go (a stack, for nested ones), two canvases' places in the hierarchy.
    std::vector<At> kept_;
    std::vector<int> orderNow_, orderBefore_;
    // The changed objects found by the last check, each with its parent's node and its canvas, and
    // whether any object's children came or went; a fresh layout of one subtree.
    struct Changed {
        At at;
        size_t parent, canvas;
    };
    std::vector<Changed> changed_;
    bool childrenCame_ = false;
    size_t checking_ = 0; // the canvas being checked
    Laid fresh_;
    // Lays the changed subtrees out over their own records when each keeps its size; false when
    // one does not (the records are then made again around them).
    bool relayInPlace();
    bool laidOut_ = false;
    uint64_t layouts_ = 0, fullLayouts_ = 0, rectsLaidOut_ = 0;

    Runtime& rt_;
    std::map<int, PointerState> pointers_;
    ObjectRef lastHit_;
    std::string lastHitPath_;
};

} // namespace engine::ui
