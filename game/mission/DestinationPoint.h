#pragma once
// The escape goal: whatever enters its trigger volume completes the mission.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

class DestinationPoint : public engine::Component {
  public:
    static void reflect(engine::Reflect<DestinationPoint>&) {}

  protected:
    // Calls `LevelComplete` of the mission manager on the object "GameManager"; the manager
    // decides what a repeated completion does.
    void onTriggerEnter(engine::Collider& other) override;
};
