#pragma once
// Base of the on-screen touch controls. Each finger belongs to the control it landed on until it
// lifts, wherever it moves; a control holds one finger at a time, so a second finger or a palm never
// takes a control that is already held. Positions are placed on the screen's safe area (clear of a
// notch) in fractions of its width (x) and height (y), top-left origin, and sizes in fractions of its
// shorter side (the height of a landscape screen) so circles stay round and fit on any screen.
#include "engine/core/Reflection.h"
#include "engine/input/InputState.h"
#include "packages/touch/TouchLayout.h"

#include <string>

namespace touch {

class TouchSystem;

class TouchControl : public engine::Component {
  public:
    // Lower goes first when a finger lands where two controls overlap: buttons, then the joystick,
    // then the look area.
    virtual int priority() const = 0;
    // Whether a finger landing at this point (screen pixels) starts on this control.
    virtual bool accepts(engine::Vec2 point) const = 0;

    // Whether the finger held on this control, now at `point`, turns the view as well: the fire
    // button looks while it fires, and a finger that slides off a button looks instead.
    virtual bool dragLooks(engine::Vec2 point) const {
        (void)point;
        return false;
    }

    // Whether a finger landing here picks this control up in the layout editor (a floating
    // joystick is picked up by its drawn circle, not its whole landing zone).
    virtual bool acceptsInEditor(engine::Vec2 point) const { return accepts(point); }

    bool held() const { return finger_ != kNoFinger; }
    int finger() const { return finger_; }

    // The player's arrangement of this control, read from the stored layout when it is shown.
    const ControlLayout& layout() const { return layout_; }
    void setLayout(const ControlLayout& layout) { layout_ = TouchLayout::clamped(layout); }
    // Its name in the stored layout: its object's.
    std::string layoutName() const;

  protected:
    friend class TouchSystem;
    static constexpr int kNoFinger = -1;

    virtual void fingerDown(engine::Vec2 point) = 0;
    virtual void fingerMove(engine::Vec2 point) = 0;
    virtual void fingerUp() = 0;
    // Writes this frame's contribution to the game's input state.
    virtual void apply(engine::InputState& input) = 0;

    void onEnable() override;
    void onDisable() override;

    // A resting point and a radius moved and scaled by the player's layout.
    engine::Vec2 laidOut(engine::Vec2 center, engine::Vec2 offset) const;
    float laidOutRadius(float radius) const;

    int finger_ = kNoFinger;
    ControlLayout layout_;
};

// Screen helpers: a point given in fractions of the safe area (top-left origin, in screen pixels),
// and a length in fractions of the safe area's shorter side.
engine::Vec2 screenPoint(engine::Vec2 fraction);
// A control's resting point: `fraction` of the safe area moved by `offset` in fractions of its
// shorter side (y down). Anchored to a corner with an offset, a control keeps its distance from that
// corner and from its neighbours in either orientation.
engine::Vec2 placedPoint(engine::Vec2 fraction, engine::Vec2 offset);
float screenLength(float fractionOfShorterSide);
// Whether a point lies in a rectangle given as fractions (x0, y0, x1, y1).
bool inArea(engine::Vec2 point, const engine::Vec4& area);

} // namespace touch
