#pragma once
// The physics subsystem: owns the simulation world, keeps it in step with the scene's colliders and
// rigid bodies, steps it at every fixed step and sends trigger and contact notifications to the
// components of the objects involved.
#include "engine/core/System.h"
#include "engine/physics/Physics.h"

#include <memory>

class btDiscreteDynamicsWorld;

namespace engine {

class CharacterController;
class Collider;
class Rigidbody;

class PhysicsWorld : public System {
  public:
    explicit PhysicsWorld(Runtime& rt);
    ~PhysicsWorld() override;

    void fixedStep(double dt) override;

    // Called by colliders and rigid bodies as they are switched on and off.
    void add(Collider& c);
    void remove(Collider& c);
    void rigidbodyChanged(Rigidbody& rb, bool enabled);

    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      int layerMask, const QueryOptions& options);
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, int layerMask,
                                         const QueryOptions& options);
    unsigned moveCharacter(CharacterController& cc, const Vec3& motion, bool& grounded);
    void syncTransforms();

    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    // Rigid-body state, for Rigidbody's accessors.
    Vec3 velocity(const Rigidbody& rb) const;
    void setVelocity(Rigidbody& rb, const Vec3& v);
    Vec3 angularVelocity(const Rigidbody& rb) const;
    void setAngularVelocity(Rigidbody& rb, const Vec3& v);
    void addForce(Rigidbody& rb, const Vec3& f, int mode);
    bool sleeping(const Rigidbody& rb) const;

    size_t colliderCount() const;
    // Everything the simulation holds: the colliders' bodies and the ragdolls' parts.
    size_t simulatedCount() const;

    // The simulation itself, for the ragdolls that live in it (engine/physics only).
    btDiscreteDynamicsWorld& simulation();

    // A solid collider that nothing simulates (no trigger, character or moving rigid body), as an
    // oriented box in world space (spheres and capsules by their bounding box): what a walking map
    // is built from.
    struct SolidBox {
        Vec3 center{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
        Vec3 halfExtents{0.5f, 0.5f, 0.5f};
        int layer = 0;
    };
    std::vector<SolidBox> staticSolids() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

// The running world, or null when physics is not part of this runtime.
PhysicsWorld* physicsWorld();

} // namespace engine
