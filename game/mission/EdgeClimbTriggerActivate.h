#pragma once
// Switches a climb zone on when anything enters its own trigger volume; it stays on.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

class EdgeClimbTriggerActivate : public engine::Component {
  public:
    engine::ComponentRef<engine::BoxCollider> triggerToActivate;

    static void reflect(engine::Reflect<EdgeClimbTriggerActivate>& r) {
        r.field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);
    }

  protected:
    // The climb zone is a box-shaped trigger volume.
    std::string validate() const override;
    void onTriggerEnter(engine::Collider& other) override;
};
