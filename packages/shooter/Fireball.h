#pragma once
// The look of an explosion: a flash that lights the surroundings, a bright ball that swells to the
// blast's size within a moment, debris thrown up and falling back, and smoke that rises, spreads and
// thins over two seconds; then it removes itself. Only a look; it touches nothing.
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

#include <vector>

namespace shooter {

class Fireball : public engine::Component {
  public:
    float radius = 3;         // metres
    float lifetime = 0.45f;   // seconds: the ball's
    float smokeTime = 2.2f;   // seconds: the smoke's, and so the whole explosion's
    float flashTime = 0.25f;  // seconds

    // Places one at `at` in the current scene.
    static engine::GameObject* spawn(const engine::Vec3& at, float radius);

    static void reflect(engine::Reflect<Fireball>& r) {
        r.field("radius", &Fireball::radius)
            .range(0, 100, "m")
            .field("lifetime", &Fireball::lifetime)
            .range(0, 60, "s")
            .field("smokeTime", &Fireball::smokeTime)
            .range(0, 60, "s")
            .field("flashTime", &Fireball::flashTime)
            .range(0, 10, "s");
    }

  protected:
    void start() override;
    void update() override;

  private:
    struct Bit {
        engine::ObjectRef object;
        engine::Vec3 velocity{0, 0, 0};
        engine::Vec3 spin{0, 0, 0};
        float size = 1;
    };
    float age_ = 0;
    float groundY_ = 0;
    std::vector<Bit> debris_, smoke_;
};

} // namespace shooter
