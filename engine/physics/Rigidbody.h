#pragma once
// A simulated body: the first solid collider on the same object becomes a moving body under gravity
// and contacts (thrown grenades, barrels). A kinematic body is moved by its transform only.
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace engine {

enum class ForceMode { Force, Impulse, VelocityChange };

class Rigidbody : public Component {
  public:
    float mass = 1; // kilograms
    bool useGravity = true;
    bool isKinematic = false;
    float drag = 0.05f; // share of the speed lost per second
    float angularDrag = 0.05f; // share of the turning speed lost per second
    float bounciness = 0.2f; // 0 dead, 1 keeps its speed
    float friction = 0.6f; // coefficient

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& v);
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // Sleeping bodies do not move until something touches them.
    bool isSleeping() const;

    static void reflect(Reflect<Rigidbody>& r) {
        r.field("mass", &Rigidbody::mass)
            .range(0, 100000, "kg")
            .field("useGravity", &Rigidbody::useGravity)
            .field("isKinematic", &Rigidbody::isKinematic)
            .field("drag", &Rigidbody::drag)
            .range(0, 1000, "1/s")
            .field("angularDrag", &Rigidbody::angularDrag)
            .range(0, 1000, "1/s")
            .field("bounciness", &Rigidbody::bounciness)
            .range(0, 1, "fraction")
            .field("friction", &Rigidbody::friction)
            .range(0, 10, "factor");
    }

  protected:
    void onEnable() override;
    void onDisable() override;
    void onValidate() override; // mass, gravity, kinematic and the rest rebuild the body now

  private:
    friend class PhysicsWorld;
    // Kept while no body exists yet (before the first step) and applied when it is made.
    Vec3 pendingVelocity_{0, 0, 0};
    Vec3 pendingAngular_{0, 0, 0};
    PhysicsBody* body_ = nullptr;
};

} // namespace engine
