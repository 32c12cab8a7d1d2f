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

class UiSystem : public System {
  public:
    explicit UiSystem(Runtime& rt) : rt_(rt) {}

    // The running game's interface system (null without a runtime).
    static UiSystem* get();

    void frameBegin() override;
    // Lays out again after the frame's handlers, so positions are current for drawing and for
    // readers between frames (headless too).
    void afterUpdate() override { layout(); }
    void sceneUnloading(Scene&) override;

    // Lays out every shown canvas and rebuilds the draw order.
    void layout();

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

    Runtime& rt_;
    std::vector<Item> items_;
    std::map<int, PointerState> pointers_;
    ObjectRef lastHit_;
    std::string lastHitPath_;
};

} // namespace engine::ui
