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
    // Lays out again only when something the last layout read has changed since: an object or
    // component under a canvas shown, hidden, added, removed or moved, a rectangle's anchors, pivot,
    // position or size, a transform, the screen or its safe area, a canvas's scale or sorting order,
    // a control's state. Texts whose words or sizes changed are wrapped again on their own. An
    // interface that does not change costs a comparison per rectangle.
    void refresh();
    // How many full layouts have run (for benchmarks and tests).
    uint64_t layoutCount() const { return layouts_; }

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
    const std::vector<Item>& items() const { return items_; }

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

    GameObject* hitTest(Vec2 screenPoint) const;
    void layoutCanvas(Canvas& canvas, std::vector<Item>& out);
    // Grows a screen cover (RectTransform::coverScreen) over the whole screen.
    static void coverTheScreen(const RectTransform& parent, RectTransform& rt);
    void visit(GameObject& o, RectTransform& rt, Canvas& canvas, Vec4 clip, bool raycast, float alpha,
               std::vector<Item>& out);
    void releasePointer(int id);
    // True when nothing the last layout read has changed; texts are wrapped again meanwhile.
    bool stillCurrent();
    void watchLaidOut();

    // What the last layout read, to tell whether it still holds.
    struct CanvasWatch {
        Canvas* canvas;
        uint64_t revision; // of the canvas object's subtree
        uint32_t transformVersion;
        Vec4 area; // screen pixels it covered: x, y, width, height
        float scale;
        int sortingOrder;
    };
    struct RectWatch {
        RectTransform* rect;
        RectTransform::Placement placement;
        uint32_t transformVersion;
    };
    struct ControlWatch {
        GameObject* object;
        Button* button;
        Slider* slider;
        Color tint;
        float value;
        bool interactable;
        RectTransform* fill;
        RectTransform* handle;
    };
    struct TextWatch {
        Text* text;
        RectTransform* rect;
        Canvas* canvas;
    };
    std::vector<CanvasWatch> watchedCanvases_;
    std::vector<RectWatch> watchedRects_;
    std::vector<ControlWatch> watchedControls_;
    struct GroupWatch {
        CanvasGroup* group;
        float alpha;
    };
    std::vector<TextWatch> watchedTexts_;
    std::vector<GroupWatch> watchedGroups_;
    bool laidOut_ = false;
    uint64_t layouts_ = 0;

    Runtime& rt_;
    std::vector<Item> items_;
    std::map<int, PointerState> pointers_;
    ObjectRef lastHit_;
    std::string lastHitPath_;
};

} // namespace engine::ui
