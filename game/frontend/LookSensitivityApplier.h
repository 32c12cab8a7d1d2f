#pragma once
// Gives the player of each game scene the look sensitivity and the aim assist chosen in the
// settings, once a scene has a player. A game never set up by the player keeps the scene's own sensitivity.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace frontend {

class LookSensitivityApplier : public engine::System {
  public:
    explicit LookSensitivityApplier(engine::Runtime& rt) : rt_(rt) {}
    void afterUpdate() override;

  private:
    engine::Runtime& rt_;
    const engine::Scene* scene_ = nullptr;
    engine::ObjectRef player_;
    bool hadPlayer_ = false;
};

} // namespace frontend
