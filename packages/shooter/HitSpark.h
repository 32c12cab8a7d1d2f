#pragma once
// Where a bullet strikes, by what it strikes: dust and grit kicked off ground and walls with a
// brief impact flash, bright sparks with a glow off metal, dark red puffs off a soldier. Gone
// within a third of a second. Only a look; it touches nothing.
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace shooter {

enum class HitSurface { Dust, Sparks, Blood };

class HitSpark : public engine::Component {
  public:
    float lifetime = 0.18f; // seconds
    float speed = 4; // units per second the pieces fly off at

    // Places one at `at`, thrown along `normal`.
    static engine::GameObject* spawn(const engine::Vec3& at, const engine::Vec3& normal, HitSurface surface);
    // Sparks, or on a soldier a puff.
    static engine::GameObject* spawn(const engine::Vec3& at, const engine::Vec3& normal, bool onSoldier) {
        return spawn(at, normal, onSoldier ? HitSurface::Blood : HitSurface::Sparks);
    }
    // What a round striking `hit` throws off: blood off a soldier, sparks off anything tagged
    // "Metal", dust off the rest.
    static HitSurface surfaceOf(const engine::GameObject& hit);

    float age() const { return age_; }

    static void reflect(engine::Reflect<HitSpark>& r) {
        r.field("lifetime", &HitSpark::lifetime)
            .range(0, 10, "s")
            .field("speed", &HitSpark::speed)
            .range(0, 100, "m/s");
    }

  protected:
    void update() override;

  private:
    float age_ = 0;
    HitSurface surface_ = HitSurface::Sparks;
};

} // namespace shooter
