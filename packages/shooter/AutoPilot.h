#pragma once
// Plays the player by itself when the game runs with --autoplay (headless play, demos): turns to
// the nearest living enemy, walks until it is in range and in sight, sidesteps when stuck, and
// holds fire while it is on target. When the fight is over it writes the outcome to the log and
// ends the game a moment later.
#include "engine/core/Reflection.h"

namespace shooter {

class AutoPilot : public engine::Component {
  public:
    float engageRange = 14; // stops walking closer than this when the target is in sight
    float turnRate = 270;   // degrees per second
    float quitDelay = 2;    // real seconds between the end of the fight and quitting
    bool quitWhenDone = true;

    static void reflect(engine::Reflect<AutoPilot>& r) {
        r.field("engageRange", &AutoPilot::engageRange)
            .field("turnRate", &AutoPilot::turnRate)
            .field("quitDelay", &AutoPilot::quitDelay)
            .field("quitWhenDone", &AutoPilot::quitWhenDone);
    }

  protected:
    void awake() override;
    void update() override;

  private:
    void finish(bool playerAlive, int down, int total);

    bool finished_ = false;
    int total_ = 0;
    double quitAt_ = 0;
    engine::Vec3 lastPosition_{0};
    float stuckFor_ = 0;
    float sidestepFor_ = 0;
    float sidestepDirection_ = 1;
};

} // namespace shooter
