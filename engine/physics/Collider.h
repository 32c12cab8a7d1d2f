#pragma once
// Collision volumes: boxes, spheres and capsules, solid or trigger. A collider takes part in the
// physics world while it is enabled on a shown object; switching it off removes it at once.
// Trigger colliders report enter/stay/exit; solid ones report the start of a contact.
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace engine {

class Rigidbody;
struct PhysicsBody;

// One contact between two solid colliders, as seen from one of them.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    GameObject* gameObject = nullptr; // the other collider's object
    Vec3 point{0, 0, 0};              // a contact point in world space
    Vec3 normal{0, 1, 0};             // pointing from the other collider towards this one
    Vec3 relativeVelocity{0, 0, 0};
};

class Collider : public Component {
  public:
    enum class Shape { Box, Sphere, Capsule };

    bool isTrigger = false;
    Vec3 center{0, 0, 0}; // offset of the shape from the object's origin, metres in local space

    virtual Shape shape() const = 0;
    // The rigid body that moves this collider (on the same object), if any.
    Rigidbody* attachedRigidbody() const;
    // Rebuilds the volume after its size, trigger flag or centre were changed at run time.
    void refresh();
    // Registered with the physics world right now.
    bool inWorld() const { return body_ != nullptr; }

    static void reflect(Reflect<Collider>& r) {
        r.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center).range(-1000, 1000, "m");
    }

  protected:
    void onEnable() override;
    void onDisable() override;
    void onValidate() override { refresh(); }

  private:
    friend class PhysicsWorld;
    PhysicsBody* body_ = nullptr;
};

class BoxCollider : public Collider {
  public:
    Vec3 size{1, 1, 1}; // metres along each local axis
    Shape shape() const override { return Shape::Box; }
    static void reflect(Reflect<BoxCollider>& r) {
        r.inherit<Collider>().field("size", &BoxCollider::size).range(0, 1000, "m");
    }
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f; // metres
    Shape shape() const override { return Shape::Sphere; }
    static void reflect(Reflect<SphereCollider>& r) {
        r.inherit<Collider>().field("radius", &SphereCollider::radius).range(0, 1000, "m");
    }
};

// A capsule along a local axis (0 x, 1 y, 2 z); height is the whole length, caps included.
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f; // metres
    float height = 2.0f; // metres
    int direction = 1; // 0 x, 1 y, 2 z
    Shape shape() const override { return Shape::Capsule; }
    static void reflect(Reflect<CapsuleCollider>& r) {
        r.inherit<Collider>()
            .field("radius", &CapsuleCollider::radius)
            .range(0, 1000, "m")
            .field("height", &CapsuleCollider::height)
            .range(0, 1000, "m")
            .field("direction", &CapsuleCollider::direction)
            .range(0, 2, "index");
    }
};

} // namespace engine
