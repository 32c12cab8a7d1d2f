/*
 * Forwards component lifecycle calls, rigid body accessors, character moves and scene queries to
 * the physics world that `physicsWorld()` finds at that moment. With no world, each call has a
 * plain fallback: velocities wait in the pending fields, a character moves unhindered, queries
 * come back empty and gravity reads as 9.81 downwards. Enabling a collider registers it and
 * disabling removes it, while a rigid body's changes make the world rebuild the colliders on its
 * object.
 */
#include "engine/physics/Collider.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Collider::onEnable() {
    if (auto* w = physicsWorld()) w->add(*this);
}

void Collider::onDisable() {
    if (auto* w = physicsWorld()) w->remove(*this);
}

// The collider comes back under a new body id, so a contact or overlap that was going on is
// reported as a fresh one at the next step.
void Collider::refresh() {
    auto* w = physicsWorld();
    // A collider outside the world has no body; without this check, validating a disabled one
    // would register it.
    if (!w || !body_) return;
    w->remove(*this);
    w->add(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    Rigidbody* rb = gameObject().getComponent<Rigidbody>();
    return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

void Rigidbody::onEnable() {
    if (auto* w = physicsWorld()) w->rigidbodyChanged(*this, true);
}
// Mass, drag and the like are copied into the simulated body when it is built, so an edit takes
// effect through a rebuild.
void Rigidbody::onValidate() {
    if (!isActiveAndEnabled()) return;
    if (auto* w = physicsWorld()) w->rigidbodyChanged(*this, true);
}
void Rigidbody::onDisable() {
    if (auto* w = physicsWorld()) w->rigidbodyChanged(*this, false);
}

Vec3 Rigidbody::velocity() const {
    auto* w = physicsWorld();
    return w ? w->velocity(*this) : pendingVelocity_;
}
void Rigidbody::setVelocity(const Vec3& v) {
    if (auto* w = physicsWorld())
        w->setVelocity(*this, v);
    else
        pendingVelocity_ = v;
}
Vec3 Rigidbody::angularVelocity() const {
    auto* w = physicsWorld();
    return w ? w->angularVelocity(*this) : pendingAngular_;
}
void Rigidbody::setAngularVelocity(const Vec3& v) {
    if (auto* w = physicsWorld())
        w->setAngularVelocity(*this, v);
    else
        pendingAngular_ = v;
}
void Rigidbody::addForce(const Vec3& f, ForceMode mode) {
    if (auto* w = physicsWorld()) w->addForce(*this, f, static_cast<int>(mode));
}
bool Rigidbody::isSleeping() const {
    auto* w = physicsWorld();
    return w && w->sleeping(*this);
}

unsigned CharacterController::move(const Vec3& motion) {
    const Vec3 before = transform().position();
    bool grounded = false;
    if (auto* w = physicsWorld()) {
        flags_ = w->moveCharacter(*this, motion, grounded);
    } else {
        transform().setPosition(before + motion);
        flags_ = CollidedNone;
    }
    grounded_ = grounded;
    const float dt = Time::deltaTime();
    // Taken from the distance really covered: a request of 0.1 m stopped after 0.04 m with a delta
    // of 0.02 s gives 2 m/s. A delta of zero gives zero, not a division by it.
    velocity_ = dt > 0 ? (transform().position() - before) / dt : Vec3(0);
    return flags_;
}

std::optional<RaycastHit> Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           int layerMask, const QueryOptions& options) {
    auto* w = physicsWorld();
    return w ? w->raycast(origin, direction, maxDistance, layerMask, options) : std::nullopt;
}
std::vector<Collider*> Physics::overlapSphere(const Vec3& center, float radius, int layerMask,
                                              const QueryOptions& options) {
    auto* w = physicsWorld();
    return w ? w->overlapSphere(center, radius, layerMask, options) : std::vector<Collider*>{};
}
void Physics::syncTransforms() {
    if (auto* w = physicsWorld()) w->syncTransforms();
}
Vec3 Physics::gravity() {
    auto* w = physicsWorld();
    return w ? w->gravity() : Vec3(0, -9.81f, 0);
}
void Physics::setGravity(const Vec3& g) {
    if (auto* w = physicsWorld()) w->setGravity(g);
}

} // namespace engine

GSA_COMPONENT_NAMED(engine::BoxCollider, "BoxCollider");
GSA_COMPONENT_NAMED(engine::SphereCollider, "SphereCollider");
GSA_COMPONENT_NAMED(engine::CapsuleCollider, "CapsuleCollider");
GSA_COMPONENT_NAMED(engine::CharacterController, "CharacterController");
GSA_COMPONENT_NAMED(engine::Rigidbody, "Rigidbody");
