#pragma once
// The flash of an explosion: a bright ball that swells to the blast's size within a moment and
// then removes itself. Only a look; it touches nothing.
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace shooter {

class Fireball : public engine::Component {
  public:
    float radius = 3; // metres
    float lifetime = 0.45f; // seconds

    // Places one at `at` in the current scene.
    static engine::GameObject* spawn(const engine::Vec3& at, float radius);

    static void reflect(engine::Reflect<Fireball>& r) {
        r.field("radius", &Fireball::radius).field("lifetime", &Fireball::lifetime);
    }

  protected:
    void update() override;

  private:
    float age_ = 0;
};

} // namespace shooter
