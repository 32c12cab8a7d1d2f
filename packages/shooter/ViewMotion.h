#pragma once
// Moves the player's camera with the fight, on top of where he looks: each shot kicks the view up
// (the gun's recoil) and it settles back; a hit makes it flinch; explosions and hits shake it; and
// when the player dies the view falls to the ground and rolls over. The aim stays where the
// player looks: only the picture moves. On the player's view object (the "Main Camera").
#include "engine/core/ComponentRef.h"
#include "engine/core/Reflection.h"

namespace shooter {

class FpsPlayer;
class Weapon;

class ViewMotion : public engine::Component {
  public:
    engine::ComponentRef<FpsPlayer> player; // when unset: the FpsPlayer above this object
    float recovery = 9;       // how fast the kick settles, per second
    float maxKick = 7;        // degrees the kick can pile up to
    float hitFlinch = 2.2f;   // degrees a hit throws the view
    float shakeMetres = 0.07f; // how far a full shake moves the eye
    float shakeDegrees = 2.5f; // how far a full shake turns the view
    float shakeFade = 1.6f;   // shake lost per second
    float fallTime = 1.1f;    // seconds from death to lying on the ground
    float lyingHeight = 0.3f; // the eye's height when down
    float lyingRoll = 75;     // degrees the view rolls over as it falls

    float kick() const { return kick_; }
    // How far the fall after death has come, 0 (standing) to 1 (on the ground).
    float fall() const;

    static void reflect(engine::Reflect<ViewMotion>& r) {
        r.field("player", &ViewMotion::player)
            .field("recovery", &ViewMotion::recovery)
            .range(0, 100, "1/s")
            .field("maxKick", &ViewMotion::maxKick)
            .range(0, 90, "deg")
            .field("hitFlinch", &ViewMotion::hitFlinch)
            .range(0, 90, "deg")
            .field("shakeMetres", &ViewMotion::shakeMetres)
            .range(0, 10, "m")
            .field("shakeDegrees", &ViewMotion::shakeDegrees)
            .range(0, 90, "deg")
            .field("shakeFade", &ViewMotion::shakeFade)
            .range(0, 100, "1/s")
            .field("fallTime", &ViewMotion::fallTime)
            .range(0, 10, "s")
            .field("lyingHeight", &ViewMotion::lyingHeight)
            .range(0, 5, "m")
            .field("lyingRoll", &ViewMotion::lyingRoll)
            .range(-180, 180, "deg");
    }

  protected:
    void awake() override;
    void lateUpdate() override;

  private:
    engine::Vec3 rest_{0, 0, 0};
    const Weapon* weapon_ = nullptr;
    int shots_ = 0;
    float lastHitPoints_ = 0;
    float kick_ = 0, kickYaw_ = 0, flinch_ = 0, flinchRoll_ = 0;
    float deathTime_ = -1, pitchAtDeath_ = 0;
    double clock_ = 0;
};

} // namespace shooter
