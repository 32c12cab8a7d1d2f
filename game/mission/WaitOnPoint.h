#pragma once
// A wait zone linked to one enemy: it logs who enters, stays and leaves, and a collider leaving
// sets the enemy's next-destination pick distance to 0, so his patrol walks each point to the end.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "packages/shooter/Enemy.h"

class WaitOnPoint : public engine::Component {
  public:
    engine::ComponentRef<shooter::Enemy> npcAi;

    static void reflect(engine::Reflect<WaitOnPoint>& r) { r.field("npcAi", &WaitOnPoint::npcAi); }

  protected:
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};
