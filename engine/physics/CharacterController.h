#pragma once
// Kinematic movement with collision for walking characters: an upright capsule that slides along
// what it touches. It is also a solid collider: rays, triggers and thrown bodies meet it.
#include "engine/physics/Collider.h"

namespace engine {

enum CollisionFlags : unsigned { CollidedNone = 0, CollidedSides = 1, CollidedAbove = 2, CollidedBelow = 4 };

class CharacterController : public Collider {
  public:
    float radius = 0.4f; // metres
    float height = 1.8f; // metres
    float skinWidth = 0.03f; // metres kept between the capsule and what it meets
    float slopeLimit = 50; // degrees; steeper surfaces count as walls

    // The capsule stands on the object's origin unless the scene moves its centre.
    CharacterController() { center = Vec3(0, 0.9f, 0); }
    Shape shape() const override { return Shape::Capsule; }

    // Moves by `motion` (world space) as far as the world allows, sliding along surfaces. Colliders of
    // this object and its children are passed through, and so are triggers.
    unsigned move(const Vec3& motion);
    bool isGrounded() const { return grounded_; }
    unsigned collisionFlags() const { return flags_; }
    // The displacement of the last move divided by the frame's delta.
    Vec3 velocity() const { return velocity_; }

    static void reflect(Reflect<CharacterController>& r) {
        r.inherit<Collider>()
            .field("radius", &CharacterController::radius)
            .range(0, 100, "m")
            .field("height", &CharacterController::height)
            .range(0, 100, "m")
            .field("skinWidth", &CharacterController::skinWidth)
            .range(0, 10, "m")
            .field("slopeLimit", &CharacterController::slopeLimit)
            .range(0, 90, "deg");
    }

  private:
    bool grounded_ = false;
    unsigned flags_ = CollidedNone;
    Vec3 velocity_{0, 0, 0};
};

} // namespace engine
