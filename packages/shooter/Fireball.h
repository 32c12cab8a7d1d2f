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
    float radius = 3;
    float lifetime = 0.45f;   // the ball's
    float smokeTime = 2.2f;   // the smoke's, and so the whole explosion's
    float flashTime = 0.25f;

    // Places one at `at` in the current scene.
    static engine::GameObject* spawn(const engine::Vec3& at, float radius);

    static void reflect(engine::Reflect<Fireball>& r) {
        r.field("radius", &Fireball::radius)
            .field("lifetime", &Fireball::lifetime)
            .field("smokeTime", &Fireball::smokeTime)
            .field("flashTime", &Fireball::flashTime);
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
