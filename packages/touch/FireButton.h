#pragma once
// The fire button: fires while a finger is held on it.
#include "packages/touch/TouchControl.h"

namespace touch {

class FireButton : public TouchControl {
  public:
    engine::Vec2 center{0.86f, 0.7f};
    float radius = 0.11f;

    int priority() const override { return 0; }
    bool accepts(engine::Vec2 point) const override;

    static void reflect(engine::Reflect<FireButton>& r) {
        r.field("center", &FireButton::center).field("radius", &FireButton::radius);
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
