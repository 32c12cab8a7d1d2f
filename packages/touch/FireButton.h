#pragma once
// The fire button: fires while a finger is held on it, and the same finger dragged turns the view
// (the look area's turn rate), so one thumb aims and fires. A dimmed button still takes the finger (it
// fires nothing while there is nothing to fire) but is drawn greyed with its label, a hint such as
// "FIND A GUN".
#include "packages/touch/TouchControl.h"

namespace touch {

class FireButton : public TouchControl {
  public:
    engine::Vec2 center{0.86f, 0.7f};
    engine::Vec2 offset{0, 0}; // from `center`, in fractions of the shorter side
    float radius = 0.11f; // share of the screen's shorter side
    bool dimmed = false;
    std::string label = "FIRE";

    engine::Vec2 pixels() const { return laidOut(center, offset); }
    float radiusPixels() const { return laidOutRadius(radius); }

    int priority() const override { return 0; }
    bool accepts(engine::Vec2 point) const override;
    bool dragLooks(engine::Vec2) const override { return true; }

    static void reflect(engine::Reflect<FireButton>& r) {
        r.field("center", &FireButton::center)
            .range(0, 1, "fraction")
            .field("offset", &FireButton::offset)
            .range(-1, 1, "fraction")
            .field("radius", &FireButton::radius)
            .range(0, 1, "fraction")
            .field("dimmed", &FireButton::dimmed)
            .field("label", &FireButton::label);
    }

  protected:
    void fingerDown(engine::Vec2 point) override;
    void fingerMove(engine::Vec2) override {}
    void fingerUp() override;
    void apply(engine::InputState& input) override;
    void onDisable() override;

  private:
    bool pressed_ = false, released_ = false;
};

} // namespace touch
