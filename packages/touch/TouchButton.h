#pragma once
// A round button that presses one game action when a finger lands on it: reload, switch weapon,
// grenade or jump.
#include "packages/touch/TouchControl.h"

namespace touch {

enum class TouchAction { Reload = 0, SwitchWeapon = 1, Grenade = 2, Jump = 3 };

class TouchButton : public TouchControl {
  public:
    TouchAction action = TouchAction::Reload;
    engine::Vec2 center{0.72f, 0.84f};
    float radius = 0.06f;
    std::string label; // drawn on the button; empty: the action's own

    int priority() const override { return 0; }
    bool accepts(engine::Vec2 point) const override;
    std::string shownLabel() const;

    static void reflect(engine::Reflect<TouchButton>& r) {
        r.field("action", &TouchButton::action)
            .field("center", &TouchButton::center)
            .field("radius", &TouchButton::radius)
            .field("label", &TouchButton::label);
    }

  protected:
    void fingerDown(engine::Vec2) override { pressed_ = true; }
    void fingerMove(engine::Vec2) override {}
    void fingerUp() override {}
    void apply(engine::InputState& input) override;

  private:
    bool pressed_ = false;
};

} // namespace touch
