#pragma once
// The analog movement stick. A drag from its origin gives a direction whose length grows smoothly
// from 0 at the edge of the dead zone to 1 at `radius`, the same in every direction. A floating stick
// puts its origin where the thumb lands anywhere in `area`; a fixed one takes only touches on its
// circle. A hidden stick gives no movement.
#include "packages/touch/TouchControl.h"

namespace touch {

class Joystick : public TouchControl {
  public:
    engine::Vec2 center{0.16f, 0.72f}; // resting place, screen fractions
    engine::Vec2 offset{0, 0};         // from `center`, in fractions of the shorter side
    float radius = 0.14f;              // full deflection, fraction of the shorter side
    float deadZone = 0.12f;            // fraction of the radius that gives nothing
    bool floating = true;
    engine::Vec4 area{0.0f, 0.3f, 0.5f, 1.0f}; // where a floating stick may land (x0, y0, x1, y1)

    // This frame's movement: x right, y forward; length 0..1.
    engine::Vec2 value() const { return value_; }
    // Where the stick's base and knob are drawn, in pixels.
    engine::Vec2 originPixels() const;
    engine::Vec2 knobPixels() const;

    int priority() const override { return 1; }
    bool accepts(engine::Vec2 point) const override;
    bool acceptsInEditor(engine::Vec2 point) const override;
    // The stick's full deflection in pixels, as laid out.
    float radiusPixels() const { return laidOutRadius(radius); }

    static void reflect(engine::Reflect<Joystick>& r) {
        r.field("center", &Joystick::center)
            .range(0, 1, "fraction")
            .field("offset", &Joystick::offset)
            .range(-1, 1, "fraction")
            .field("radius", &Joystick::radius)
            .range(0, 1, "fraction")
            .field("deadZone", &Joystick::deadZone)
            .range(0, 1, "fraction")
            .field("floating", &Joystick::floating)
            .field("area", &Joystick::area)
            .range(0, 1, "fraction");
    }

  protected:
    void fingerDown(engine::Vec2 point) override;
    void fingerMove(engine::Vec2 point) override;
    void fingerUp() override;
    void apply(engine::InputState& input) override;
    void onEnable() override;
    void onDisable() override;

  private:
    void recompute();
    engine::Vec2 origin_{0, 0}, knob_{0, 0}, value_{0, 0};
    bool released_ = false;
};

// Deflection (in pixels from the origin, screen y down) to movement (y forward), with a radial dead zone.
engine::Vec2 joystickValue(engine::Vec2 offsetPixels, float radiusPixels, float deadZone);

} // namespace touch
