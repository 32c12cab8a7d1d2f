#pragma once
// Where a bullet strikes: a few sparks (or, on a soldier, dark puffs) thrown off the surface with a
// brief glow, gone within a fifth of a second. Only a look; it touches nothing.
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace shooter {

class HitSpark : public engine::Component {
  public:
    float lifetime = 0.18f; // seconds
    float speed = 4; // units per second the pieces fly off at

    // Places one at `at`, thrown along `normal`; `onSoldier` makes it a puff instead of sparks.
    static engine::GameObject* spawn(const engine::Vec3& at, const engine::Vec3& normal, bool onSoldier);

    float age() const { return age_; }

    static void reflect(engine::Reflect<HitSpark>& r) {
        r.field("lifetime", &HitSpark::lifetime).field("speed", &HitSpark::speed);
    }

  protected:
    void update() override;

  private:
    float age_ = 0;
};

} // namespace shooter
