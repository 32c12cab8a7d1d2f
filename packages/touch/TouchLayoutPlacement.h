#pragma once
// Places a button of the interface (a mission's RELOAD or pause) by the player's touch layout, as
// the touch controls are: moved by a distance in fractions of the screen's shorter side, scaled
// about its own anchor and faded. Its canvas maps `unitsPerShorterSide` reference units onto that
// side.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <string>

namespace touch {

class TouchLayoutPlacement : public engine::Component {
  public:
    std::string control; // its name in the stored layout; empty: its object's name
    float unitsPerShorterSide = 720;

    static void reflect(engine::Reflect<TouchLayoutPlacement>& r) {
        r.field("control", &TouchLayoutPlacement::control)
            .field("unitsPerShorterSide", &TouchLayoutPlacement::unitsPerShorterSide)
            .range(1, 10000, "units");
    }

  protected:
    void awake() override;
    void onEnable() override;

  private:
    engine::Vec2 position_{0, 0}, size_{0, 0}; // as the scene placed it
};

} // namespace touch
