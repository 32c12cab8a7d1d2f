#pragma once
// The player's walk-over pickup: touching a "Usable" object sends it "PickUpItem" (with the
// player's object) and "ActivateObject"; touching a spawned M4 pickup turns auto-fire on.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

class PickUpItems : public engine::Component {
  public:
    static void reflect(engine::Reflect<PickUpItems>&) {}

  protected:
    void onCollisionEnter(const engine::Collision& c) override;
};
