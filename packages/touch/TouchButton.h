#pragma once
// A round button that presses one game action when a finger lands on it: reload, switch weapon,
// grenade or jump; or that switches a held action on and off with each tap: aim (the scope) and
// crouch, drawn lit while on. A finger that slides off a button turns the view from there on. A dimmed button (nothing to do: no grenades left) is drawn greyed.
#include "packages/touch/TouchControl.h"

#include <array>

namespace touch {

enum class TouchAction { Reload = 0, SwitchWeapon = 1, Grenade = 2, Jump = 3, Aim = 4, Crouch = 5 };
constexpr std::array<engine::EnumChoice<TouchAction>, 6> enumChoices(TouchAction) {
    return {{{"Reload", TouchAction::Reload},
             {"SwitchWeapon", TouchAction::SwitchWeapon},
             {"Grenade", TouchAction::Grenade},
             {"Jump", TouchAction::Jump},
             {"Aim", TouchAction::Aim},
             {"Crouch", TouchAction::Crouch}}};
}

class TouchButton : public TouchControl {
  public:
    TouchAction action = TouchAction::Reload;
    engine::Vec2 center{0.72f, 0.84f};
    engine::Vec2 offset{0, 0}; // from `center`, in fractions of the shorter side
    float radius = 0.06f; // share of the screen's shorter side
    std::string label; // drawn on the button; empty: the action's own
    bool dimmed = false;

    engine::Vec2 pixels() const { return laidOut(center, offset); }
    float radiusPixels() const { return laidOutRadius(radius); }
    // Aim and crouch stay on from one tap to the next.
    bool toggles() const { return action == TouchAction::Aim || action == TouchAction::Crouch; }
    bool on() const { return on_; }

    int priority() const override { return 0; }
    bool accepts(engine::Vec2 point) const override;
    bool dragLooks(engine::Vec2 point) const override { return !accepts(point); }
    std::string shownLabel() const;

    static void reflect(engine::Reflect<TouchButton>& r) {
        r.field("action", &TouchButton::action)
            .field("center", &TouchButton::center)
            .range(0, 1, "fraction")
            .field("offset", &TouchButton::offset)
            .range(-1, 1, "fraction")
            .field("radius", &TouchButton::radius)
            .range(0, 1, "fraction")
            .field("label", &TouchButton::label)
            .field("dimmed", &TouchButton::dimmed);
    }

  protected:
    void fingerDown(engine::Vec2) override { pressed_ = true; }
    void fingerMove(engine::Vec2) override {}
    void fingerUp() override {}
    void apply(engine::InputState& input) override;
    // Hidden, an aim or crouch that was on ends.
    void onDisable() override;

  private:
    bool pressed_ = false;
    bool on_ = false;
};

} // namespace touch
