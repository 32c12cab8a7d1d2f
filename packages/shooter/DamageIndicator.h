#pragma once
// Where a hit came from: a red wedge on a ring around the crosshair, turned towards the attacker,
// that fades out within a fraction of a second. A light arrowhead beyond the wedge points the same
// way and moves outwards while it fades, so the cue reads by shape and motion, not by its red alone.
// It sits on the player's pain overlay.
#include "engine/core/ComponentRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"

namespace shooter {

// The attacker's bearing seen from the player, in degrees clockwise from straight ahead, in
// (-180, 180]: 0 ahead, 90 to the right, 180 behind.
float damageBearing(const engine::Vec3& player, float playerYawDegrees, const engine::Vec3& from);

class DamageIndicator : public engine::Component {
  public:
    engine::ObjectRef pivot;                         // turned about the screen's centre
    engine::ComponentRef<engine::ui::Graphic> wedge; // faded
    engine::ComponentRef<engine::ui::Graphic> pointer; // under the pivot: faded and moved outwards
    float pointerDistance = 190; // from the centre, reference pixels, right after the hit
    float pointerTravel = 26;    // how much farther out it has gone when it has faded
    float duration = 0.6f;                           // seconds of game time
    float strength = 0.85f;                          // the wedge's opacity right after the hit

    // A hit from that bearing; bearing unknown (an explosion at the feet) shows it below.
    void show(float bearingDegrees);
    float opacity() const { return opacity_; }
    float shownBearing() const { return bearing_; }

    static void reflect(engine::Reflect<DamageIndicator>& r);

  protected:
    void update() override;

  private:
    void apply();
    double shownAt_ = -1e9;
    float opacity_ = 0;
    float bearing_ = 0;
};

} // namespace shooter
