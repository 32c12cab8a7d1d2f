#pragma once
// The look area: a finger dragged across it turns the view, `sensitivity` degrees per point (a CSS
// pixel, Screen::pixelsPerPoint), so a drag of the same length turns as far on any pixel density.
// The player's look sensitivity multiplies it later, with every other look input. A player's layout
// moves its left edge (the line between walking and looking); its right, top and bottom stay.
#include "packages/touch/TouchControl.h"

namespace touch {

class LookArea : public TouchControl {
  public:
    engine::Vec4 area{0.5f, 0.0f, 1.0f, 1.0f}; // the right half (x0, y0, x1, y1)
    float sensitivity = 0.25f; // degrees per point dragged
    bool invertY = false;

    int priority() const override { return 2; }
    bool accepts(engine::Vec2 point) const override { return inArea(point, laidOutArea()); }
    // `area` with the left edge moved by the layout, kept within the screen and a finger's width
    // of the right edge.
    engine::Vec4 laidOutArea() const;

    static void reflect(engine::Reflect<LookArea>& r) {
        r.field("area", &LookArea::area)
            .range(0, 1, "fraction")
            .field("sensitivity", &LookArea::sensitivity)
            .range(0, 100, "deg/px")
            .field("invertY", &LookArea::invertY);
    }

  protected:
    void fingerDown(engine::Vec2 point) override { last_ = point; }
    void fingerMove(engine::Vec2 point) override;
    void fingerUp() override {}
    void apply(engine::InputState& input) override;

  private:
    engine::Vec2 last_{0, 0}, delta_{0, 0};
};

} // namespace touch
