#pragma once
// A display spin: while `rotate` is set, turns about the local up axis at `rotationSpeed` degrees
// per second of game time.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

class ItemRotate : public engine::Component {
  public:
    bool rotate = false;
    int rotationSpeed = 50; // degrees per second

    static void reflect(engine::Reflect<ItemRotate>& r) {
        r.field("rotate", &ItemRotate::rotate)
            .field("rotationSpeed", &ItemRotate::rotationSpeed)
            .range(-3600, 3600, "deg/s");
    }

  protected:
    void update() override;
};
