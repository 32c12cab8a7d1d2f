#pragma once
// Routes this frame's touches to the shown touch controls and writes what they give to the game's
// input state, after the input system has read mouse, keyboard and controllers into it. The overlay
// hides itself while a game controller is in use and comes back on the next touch.
#include "packages/touch/TouchControl.h"

#include "engine/core/System.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace touch {

// What the overlay draws: circles in screen pixels.
struct TouchShape {
    enum class Kind { JoystickBase, JoystickKnob, FireButton, Button } kind;
    engine::Vec2 center;
    float radius;
    bool pressed;
    std::string label;
};

class TouchSystem : public engine::System {
  public:
    explicit TouchSystem(engine::Runtime& rt);
    static TouchSystem* current();

    bool overlayShown() const { return overlayShown_; }
    // Mouse buttons act as a finger (off unless --touch-mouse 1: the input system owns the mouse).
    bool mouseActsAsTouch = false;

    // The shapes of the shown controls, for drawing; none while the overlay is hidden.
    std::vector<TouchShape> shapes() const;

    void frameBegin() override;

    // Controls join while shown.
    void add(TouchControl& c);
    void remove(TouchControl& c);

  private:
    TouchControl* controlFor(engine::Vec2 point) const;

    std::vector<TouchControl*> controls_;
    std::map<int, TouchControl*> fingers_; // every finger down, with the control it started on (or none)
    bool overlayShown_ = true;
};

} // namespace touch
