#pragma once
// Routes this frame's touches to the shown touch controls and writes what they give to the game's
// input state, after the input system has read mouse, keyboard and controllers into it. The overlay
// hides itself while a game controller is in use and comes back on the next touch. A finger that
// lands on a shown element of the game's interface (the topmost raycast target there, as the
// interface's hit testing finds it) belongs to that element, not to a touch control. A finger on the
// fire button also drives a free look area, and one that slides off a button becomes a look finger.
// While the layout editor is open the controls give nothing to play: a finger (or the mouse) picks up
// the control it lands on and drags it, and the look area is drawn so its edge can be moved.
#include "packages/touch/TouchControl.h"
#include "packages/touch/TouchOverlay.h"
#include "packages/touch/TouchShape.h"

#include "engine/core/System.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace touch {

class TouchSystem : public engine::System {
  public:
    explicit TouchSystem(engine::Runtime& rt);
    static TouchSystem* current();

    bool overlayShown() const { return overlayShown_; }
    // Mouse buttons act as a finger (off unless --touch-mouse 1: the input system owns the mouse).
    bool mouseActsAsTouch = false;

    // The shapes of the shown controls, for drawing; none while the overlay is hidden.
    const std::vector<TouchShape>& shapes() const;

    void frameBegin() override;
    // Fades the drawn controls (1: fully drawn, 0: gone from sight); they keep working.
    void setOpacity(float opacity) { opacity_ = opacity; }
    float opacity() const { return opacity_; }

    // Brings the drawn overlay up to date with this frame's controls.
    void afterUpdate() override { overlay_.update(shapes(), opacity_, !editing_); }

    const TouchOverlay& overlay() const { return overlay_; }

    // The layout editor: `surface` is its backdrop, a finger on which still reaches the controls.
    void beginEditing(engine::GameObject* surface);
    void endEditing();
    bool editing() const { return editing_; }
    // The control last picked up in the editor (none before the first).
    TouchControl* selected() const { return selected_; }
    void select(TouchControl* c) { selected_ = c; }
    // Counts each finished drag, so the editor knows when to store the layout.
    int dragsDone() const { return dragsDone_; }

    // Controls join while shown.
    void add(TouchControl& c);
    void remove(TouchControl& c);

  private:
    struct Finger {
        TouchControl* owner = nullptr; // the control it started on, or none
        TouchControl* look = nullptr;  // a look area it drives beside its owner (the fire button's)
        engine::Vec2 last{0, 0};
    };

    TouchControl* controlFor(engine::Vec2 point) const;
    TouchControl* freeLookArea() const;
    void moveFinger(int id, Finger& f, engine::Vec2 point);
    bool onInterface(engine::Vec2 point) const;
    void editFrame();

    std::vector<TouchControl*> controls_;
    std::vector<TouchControl*> applying_; // this frame's controls, kept to reuse its storage
    mutable std::vector<TouchShape> shapes_;
    std::map<int, Finger> fingers_; // every finger down
    bool overlayShown_ = true;
    bool touchHeld_ = false;
    float opacity_ = 1;
    bool editing_ = false;
    engine::GameObject* surface_ = nullptr;
    TouchControl* selected_ = nullptr;
    int dragFinger_ = -1;
    engine::Vec2 dragLast_{0, 0};
    int dragsDone_ = 0;
    TouchOverlay overlay_;
};

} // namespace touch
