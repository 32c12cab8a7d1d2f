#pragma once
// A climb zone (a wall's edge, a ladder): while the player stands in its trigger volume he climbs
// with forward input instead of walking. Switching the volume off ends the climb.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace shooter {

class ClimbZone : public engine::Component {
  public:
    static void reflect(engine::Reflect<ClimbZone>&) {}

  protected:
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

} // namespace shooter
