#pragma once
// A fan's blades: turn about the local vertical axis at `speed` degrees per second of game time.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

class AirConFan : public engine::Component {
  public:
    float speed = 0; // degrees per second

    static void reflect(engine::Reflect<AirConFan>& r) {
        r.field("speed", &AirConFan::speed).range(-3600, 3600, "deg/s");
    }

  protected:
    void fixedUpdate() override;
};
