#pragma once
// Keeps a canvas's elements over a point of the world: each frame the canvas's children are placed
// where the main camera sees `target` (plus `offset`), and the canvas is switched off (its objects
// stay shown) while the point is behind the camera, farther than `maxDistance`, or, with `whileTagWithin` set, while no collider of an object
// with that tag lies within `radius` of it (a label over a pickup goes once the pickup is taken).
//
//   {"name": "Crate Label", "components": [{"type": "Canvas", "keepInSafeArea": false},
//     {"type": "WorldLabel", "offset": [0, 0.8, 0], "whileTagWithin": "Usable"}], "children": [...]}
//
// Put it on the canvas's own object; without a target it follows the canvas's parent.
#include "engine/core/Reflection.h"

#include <string>

namespace engine::ui {

class WorldLabel : public Component {
  public:
    ObjectRef target;
    Vec3 offset{0, 0, 0}; // metres from the target, in world space
    float maxDistance = 15; // metres from the camera; farther, the label hides
    std::string whileTagWithin;
    float radius = 0.75f; // metres

    // Whether the children were shown by the last placement.
    bool onScreen() const { return onScreen_; }

    static void reflect(Reflect<WorldLabel>& r) {
        r.field("target", &WorldLabel::target)
            .field("offset", &WorldLabel::offset)
            .range(-100, 100, "m")
            .field("maxDistance", &WorldLabel::maxDistance)
            .range(0, 10000, "m")
            .field("whileTagWithin", &WorldLabel::whileTagWithin)
            .field("radius", &WorldLabel::radius)
            .range(0, 100, "m");
    }

  protected:
    void lateUpdate() override;

  private:
    bool tagNear(const Vec3& at);
    bool onScreen_ = false;
    float nextProbe_ = 0; // game time of the next physics probe
    bool tagSeen_ = true;
};

} // namespace engine::ui
