/*
 * Mirrors the scene's colliders into a Bullet world, steps that world, and turns what touched into
 * trigger and collision calls on components. Each registered collider has one PhysicsBody, built
 * from its settings and transform and rebuilt when those change. A fixed step pushes moved
 * transforms in, simulates, writes simulated poses back, gathers touching pairs, compares them
 * with the step before, and sends the notifications last. Characters are not simulated:
 * moveCharacter sweeps their capsule between steps and queues the contacts it finds for the next
 * step. Rays and overlap tests read the same bodies, filtered by layer.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxFaceSweep.h"
#include "engine/physics/CapsuleReach.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CollisionGroups.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {

using namespace collision_groups;

// Decides a body's Bullet class, collision group and mask in build. A collider on a kinematic
// rigid body is Static here, since it follows its transform.
enum class Kind { Static, Trigger, Character, Dynamic };

btVector3 bt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 vec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion bt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// Quat's constructor takes w first while Bullet's quaternion lists it last, so the order differs
// between the two conversions.
Quat quat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// The size settings of a collider, whatever its shape (`character`: it is a character controller;
// `shape`: its shape, known to the body, which saves a virtual call).
Vec3 sizeOf(const Collider& c, bool character, Collider::Shape shape) {
    // Tested before the shape: a controller also reports Shape::Capsule but is not a
    // CapsuleCollider, so the cast further down would be wrong for it.
    if (character) {
        const auto& cc = static_cast<const CharacterController&>(c);
        return {cc.radius, cc.height, 1};
    }
    switch (shape) {
    case Collider::Shape::Box:
        return static_cast<const BoxCollider&>(c).size;
    case Collider::Shape::Sphere:
        return {static_cast<const SphereCollider&>(c).radius, 0, 0};
    case Collider::Shape::Capsule: {
        const auto& cap = static_cast<const CapsuleCollider&>(c);
        // The axis travels along as a float so that turning the capsule to another axis also shows
        // as a changed size.
        return {cap.radius, cap.height, static_cast<float>(cap.direction)};
    }
    }
    return {};
}

// The smaller id goes in the high half, so (7, 3) and (3, 7) give the same key.
// workOutNotifications splits the key back into the two ids, and sorting by key groups a pair's
// entries.
uint64_t pairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

// Walks up the parents. An object counts as under itself, and a null root matches nothing.
bool isUnder(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

} // namespace

struct PhysicsBody;

// Pairs by group and mask as Bullet does, and keeps a ragdoll part off the solid colliders on the
// layers it passes through (a soldier's hit zones): its user index holds those layers' bits.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// One registered collider's side of the simulation. Impl::bodies owns it on the heap, so its
// address stays put while Collider::body_, Rigidbody::body_ and Bullet's user pointer refer to it.
struct PhysicsBody {
    Collider* collider = nullptr;
    const Transform* transform = nullptr; // the collider's object's, read every step
    uint32_t id = 0;
    Kind kind = Kind::Static;
    // kindOf fills this in for a kinematic rigid body too, but only a Dynamic body is linked back
    // through Rigidbody::body_.
    Rigidbody* rigidbody = nullptr; // set for Kind::Dynamic
    std::unique_ptr<btCollisionShape> shape;
    // Its presence is also how moveCharacter knows that the body can be swept.
    std::unique_ptr<btCollisionShape> sweepShape; // characters only
    std::unique_ptr<btCollisionObject> object;
    size_t index = 0; // position in Impl::list
    Vec3 scale{1, 1, 1};
    // The collider's settings the body was built from; a change rebuilds it at the next step.
    bool builtTrigger = false;
    Vec3 builtCenter{0, 0, 0};
    Vec3 builtSize{0, 0, 0};
    bool character = false; // a character controller, whatever its kind
    // NaN equals nothing, so a pose that was never taken cannot pass for an unmoved one.
    Vec3 lastPos{NAN, NAN, NAN};
    Quat lastRot{1, 0, 0, 0};
    // The transform's version when the body last took its pose: an unchanged version and unchanged
    // settings need no look at the transform.
    uint32_t seenVersion = 0;
    // Clearing it makes the next sync read the transform even though the version matches.
    bool seen = false;
    // Size in world units, for overlap tests.
    Collider::Shape shapeType = Collider::Shape::Box;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    float radius = 0.5f;
    float halfSegment = 0;
    int axis = 1;
};

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Both sides have to accept the other's group; one willing mask is not enough.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    // Puts the ragdoll part in p0 whichever way round the pair arrives, so the layer test below is
    // written once.
    if (p1->m_collisionFilterGroup == kRagdoll) std::swap(p0, p1);
    if (p0->m_collisionFilterGroup != kRagdoll) return true;
    const auto* part = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* other = static_cast<const PhysicsBody*>(static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    // A set bit means the part passes through that layer: a collider on layer 9 is let through
    // when the index contains 1 << 9. An object without a PhysicsBody has no layer to look up, so
    // the pair stands.
    return !other || !(part->getUserIndex() & (1 << (other->collider->gameObject().layer() & 31)));
}

// The Bullet parts are declared in the order they depend on each other: the world is built after
// the configuration, dispatcher, broadphase and solver it points to, and is destroyed before them.
struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    // Owns the bodies; byId and list hold plain pointers into it, and add and remove keep the
    // three in step.
    std::unordered_map<const Collider*, std::unique_ptr<PhysicsBody>> bodies;
    std::unordered_map<uint32_t, PhysicsBody*> byId;
    // What the per-step loops walk. Removal moves the last body into the gap, so this is not
    // registration order.
    std::vector<PhysicsBody*> list;
    uint32_t nextId = 1;

    // Holds ids rather than pointers, because a handler may remove a body before its contact is
    // sent; alive then finds nothing for the id.
    struct Contact {
        uint32_t a = 0, b = 0;
        Vec3 point{0, 0, 0}, normal{0, 1, 0}; // normal from b towards a
    };
    struct PairContact {
        uint64_t key; // pairKey of the two bodies
        Contact contact;
        uint32_t order = 0; // found as the step's order-th contact
    };
    struct TriggerEvent {
        uint32_t a, b;
        // 0 is enter, 1 is stay and 2 is exit, as dispatchTrigger reads it.
        int phase;
    };
    // Lists sorted by pair key, swapped with the step's scratch lists rather than made anew, so a
    // step allocates nothing once they have grown.
    std::vector<uint64_t> triggers;         // trigger pairs overlapping after the last step
    std::vector<PairContact> contacts;      // solid pairs touching after the last step
    std::vector<PairContact> moveContacts;  // character sweeps since the last step, in order (unsorted)
    std::vector<uint64_t> stepTriggers;
    std::vector<PairContact> stepContacts;
    // The same pairs as stepTriggers but left in the order they were found, since stepTriggers
    // gets sorted for searching.
    std::vector<std::pair<uint32_t, uint32_t>> triggerIds;
    std::vector<TriggerEvent> triggerEvents;
    std::vector<Contact> begins;
    std::vector<const btDbvtNode*> sweepStack, sweepLeaves; // reused by every character move

    // The parts of a fixed step, in their order (PhysicsWorld::fixedStep).
    void pushMovedPoses();
    void pullSimulatedPoses();
    void collectTouches();
    void workOutNotifications();
    void notify();

    PairFilter pairFilter;

    Impl() {
        world.getPairCache()->setOverlapFilterCallback(&pairFilter);
        world.setGravity(btVector3(0, -9.81f, 0));
        // A step then refreshes the bounds of active objects only. Whatever moves a sleeping one
        // has to call updateSingleAabb itself, as sync and moveCharacter do.
        world.setForceUpdateAllAabbs(false);
    }

    PhysicsBody* get(const Collider& c) {
        auto it = bodies.find(&c);
        return it == bodies.end() ? nullptr : it->second.get();
    }
    // Turns an id kept in an event back into a body. Null when the collider has been removed or
    // switched off since, which is how notify drops events that earlier handlers made stale.
    PhysicsBody* alive(uint32_t id) {
        auto it = byId.find(id);
        if (it == byId.end()) return nullptr;
        PhysicsBody* b = it->second;
        return b->collider->isActiveAndEnabled() ? b : nullptr;
    }

    // The offset is scaled, then turned, then added: a centre of (0, 0.9, 0) on an unturned object
    // at the origin with scale 2 lies at height 1.8.
    static Vec3 shapeCenter(const Collider& c, const Vec3& pos, const Quat& rot, const Vec3& scale) {
        return pos + rot * (c.center * scale);
    }

    // Reads the pose from the transform as it is now, not from what Bullet last held. A
    // character's capsule stays upright, though its centre offset still turns with the object.
    void pose(const PhysicsBody& b, Vec3& pos, Quat& rot) const {
        const Transform& t = b.collider->gameObject().transform();
        const Vec3 p = t.position();
        const Quat r = t.rotation();
        const Vec3 s = t.lossyScale();
        pos = shapeCenter(*b.collider, p, r, s);
        rot = b.kind == Kind::Character ? Quat(1, 0, 0, 0) : r;
    }

    // Makes the Bullet shape and records the world sizes that distanceTo, staticSolids and the
    // sweeps use. Scale is taken without its sign, so a mirrored object keeps positive sizes, and
    // tiny or zero sizes are raised to 5 mm.
    void makeShape(PhysicsBody& b) {
        Collider& c = *b.collider;
        const Vec3 s = glm::abs(c.gameObject().transform().lossyScale());
        b.scale = s;
        b.shapeType = c.shape();
        switch (c.shape()) {
        case Collider::Shape::Box: {
            const auto& box = static_cast<BoxCollider&>(c);
            b.halfExtents = glm::max(glm::abs(box.size) * s * 0.5f, Vec3(0.005f));
            auto shape = std::make_unique<btBoxShape>(bt(b.halfExtents));
            // The margin is at most 0.04 and at most half the thinnest half extent, so thin boxes
            // keep a core: a half extent of 0.05 gives 0.025, one of 0.5 gives 0.04. Bullet takes
            // the margin out of the core, so the outer size is unchanged.
            shape->setMargin(
                std::min(0.04f, std::min({b.halfExtents.x, b.halfExtents.y, b.halfExtents.z}) * 0.5f));
            b.shape = std::move(shape);
            break;
        }
        case Collider::Shape::Sphere: {
            const auto& sphere = static_cast<SphereCollider&>(c);
            // A sphere cannot be stretched, so uneven scale uses its largest component.
            b.radius = std::max(0.005f, std::abs(sphere.radius) * std::max({s.x, s.y, s.z}));
            b.shape = std::make_unique<btSphereShape>(b.radius);
            break;
        }
        case Collider::Shape::Capsule: {
            float radius, height;
            if (auto* cc = c.as<CharacterController>()) {
                b.axis = 1;
                radius = cc->radius * std::max(s.x, s.z);
                height = cc->height * s.y;
            } else {
                const auto& cap = static_cast<CapsuleCollider&>(c);
                b.axis = std::clamp(cap.direction, 0, 2);
                // The radius follows the larger scale of the two axes across the capsule, the
                // height the scale along it.
                const float a = b.axis == 0   ? std::max(s.y, s.z)
                                : b.axis == 1 ? std::max(s.x, s.z)
                                              : std::max(s.x, s.y);
                radius = cap.radius * a;
                height = cap.height * s[b.axis];
            }
            b.radius = std::max(0.005f, std::abs(radius));
            // The height includes the caps: height 1.8 with radius 0.4 leaves a half segment of
            // 0.9 - 0.4 = 0.5. A height under twice the radius leaves 0, which is a sphere.
            b.halfSegment = std::max(0.0f, std::abs(height) * 0.5f - b.radius);
            const float seg = b.halfSegment * 2;
            if (b.axis == 0)
                b.shape = std::make_unique<btCapsuleShapeX>(b.radius, seg);
            else if (b.axis == 2)
                b.shape = std::make_unique<btCapsuleShapeZ>(b.radius, seg);
            else
                b.shape = std::make_unique<btCapsuleShape>(b.radius, seg);
            if (b.kind == Kind::Character) b.sweepShape = std::make_unique<btCapsuleShape>(b.radius, seg);
            break;
        }
        }
    }

    // The order of the tests is the rule: the trigger flag wins over everything, then being a
    // controller, and only then does a rigid body count. `rb` is null unless this collider is the
    // one the rigid body acts through.
    Kind kindOf(Collider& c, Rigidbody*& rb) const {
        rb = nullptr;
        if (c.isTrigger) return Kind::Trigger;
        if (c.as<CharacterController>()) return Kind::Character;
        GameObject& o = c.gameObject();
        Rigidbody* body = o.getComponent<Rigidbody>();
        if (!body || !body->isActiveAndEnabled()) return Kind::Static;
        // The first solid collider of the object is the simulated body; others follow the transform.
        for (Collider* other : o.getComponents<Collider>()) {
            if (!other->isActiveAndEnabled() || other->isTrigger || other->as<CharacterController>())
                continue;
            // Another solid collider comes first on this object, so this one must not be simulated
            // as well; two bodies would both write the same transform.
            if (other != &c) return Kind::Static;
            break;
        }
        rb = body;
        return body->isKinematic ? Kind::Static : Kind::Dynamic;
    }

    // Creates the Bullet object from the collider's current settings and transform and adds it to
    // the world. The body must be new or unbuilt first, or the old object would be destroyed while
    // the world still lists it.
    void build(PhysicsBody& b) {
        Collider& c = *b.collider;
        b.kind = kindOf(c, b.rigidbody);
        b.builtTrigger = c.isTrigger;
        b.builtCenter = c.center;
        b.character = c.as<CharacterController>() != nullptr;
        b.builtSize = sizeOf(c, b.character, c.shape());
        makeShape(b);
        Vec3 pos;
        Quat rot;
        pose(b, pos, rot);
        const btTransform xf(bt(rot), bt(pos));
        // The values for Static. A pair needs both masks to agree, so static volumes meet dynamic
        // bodies and ragdoll parts but not each other, characters or triggers.
        int group = kStatic, mask = kDynamic | kRagdoll;
        if (b.kind == Kind::Dynamic) {
            Rigidbody& rb = *b.rigidbody;
            // Bullet treats a mass of 0 as immovable, so the mass is kept above it.
            const float mass = std::max(0.001f, rb.mass);
            btVector3 inertia(0, 0, 0);
            b.shape->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(), inertia);
            info.m_startWorldTransform = xf;
            auto body = std::make_unique<btRigidBody>(info);
            body->setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
            body->setRestitution(rb.bounciness);
            body->setFriction(rb.friction);
            body->setRollingFriction(0.02f);
            // Motion beyond this size in one step turns on Bullet's continuous test, so fast
            // bodies do not skip through walls. Sizes the shape does not use stay at 0.5, which
            // caps it: a sphere of radius 0.2 gives 0.2, and a swept sphere of 0.1.
            const float r =
                std::max(0.01f, std::min({b.halfExtents.x, b.halfExtents.y, b.halfExtents.z, b.radius}));
            body->setCcdMotionThreshold(r);
            body->setCcdSweptSphereRadius(r * 0.5f);
            body->setUserPointer(&b);
            group = kDynamic;
            mask = kStatic | kTrigger | kCharacter | kDynamic;
            world.addRigidBody(body.get(), group, mask);
            // Done after adding, because adding a body hands it the world's gravity. The flag
            // keeps a later world.setGravity from handing it back.
            if (!rb.useGravity) {
                body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
                body->setGravity(btVector3(0, 0, 0));
            }
            // Velocities set before the body existed, or saved by unbuild, carry over, so a
            // rebuild does not stop a moving object.
            body->setLinearVelocity(bt(rb.pendingVelocity_));
            body->setAngularVelocity(bt(rb.pendingAngular_));
            b.object = std::move(body);
            b.rigidbody->body_ = &b;
        } else {
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(b.shape.get());
            obj->setWorldTransform(xf);
            int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
            if (b.kind == Kind::Trigger) {
                // The trigger still gets contact manifolds, which collectTouches reads, but the
                // solver pushes nothing out of it.
                flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
                group = kTrigger;
                mask = kCharacter | kDynamic;
            } else if (b.kind == Kind::Character) {
                group = kCharacter;
                // Static colliders are left out of the mask because moveCharacter finds them: its
                // sweep filters through SweepCallback and does not look at groups.
                mask = kTrigger | kDynamic;
            }
            obj->setCollisionFlags(flags);
            // Characters stay awake so that triggers (asleep, like all unmoved volumes) meet them;
            // sleeping volumes cost nothing per step, and moving one updates its bounds here.
            obj->setActivationState(b.kind == Kind::Character ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            obj->setUserPointer(&b);
            world.addCollisionObject(obj.get(), group, mask);
            b.object = std::move(obj);
        }
        // The pose just given to Bullet, so the next sync can tell whether the transform has moved
        // since.
        b.lastPos = pos;
        b.lastRot = rot;
    }

    // Takes the body out of the simulation but leaves its id and registration alone, so build can
    // follow. Does nothing when there is no Bullet object.
    void unbuild(PhysicsBody& b) {
        if (!b.object) return;
        if (auto* rb = btRigidBody::upcast(b.object.get())) {
            if (b.rigidbody) {
                // The simulation holds the current velocity, so it is saved before the object
                // goes; velocity() and the next build read it from here.
                b.rigidbody->pendingVelocity_ = vec(rb->getLinearVelocity());
                b.rigidbody->pendingAngular_ = vec(rb->getAngularVelocity());
                b.rigidbody->body_ = nullptr;
            }
            world.removeRigidBody(rb);
        } else {
            world.removeCollisionObject(b.object.get());
        }
        // The object goes before the shapes because it points to one of them, and both go only
        // after the world has let go of the object.
        b.object.reset();
        b.shape.reset();
        b.sweepShape.reset();
        b.rigidbody = nullptr;
    }

    // Covers the collider's own settings. Scale is compared in sync, and rigid body settings
    // arrive through rigidbodyChanged.
    bool settingsChanged(const PhysicsBody& b) const {
        const Collider& c = *b.collider;
        return c.isTrigger != b.builtTrigger || c.center != b.builtCenter ||
               sizeOf(c, b.character, b.shapeType) != b.builtSize;
    }

    // Brings one body up to date at the least cost: nothing when version and settings match, a
    // full rebuild when size or settings changed, otherwise just a new pose.
    void sync(PhysicsBody& b) {
        const Transform& t = *b.transform;
        if (b.seen && t.version() == b.seenVersion && !settingsChanged(b)) return; // not moved
        b.seen = true;
        b.seenVersion = t.version();
        const Vec3 s = glm::abs(t.lossyScale());
        // The small tolerance keeps rounding in the computed world scale from rebuilding the shape
        // again and again.
        if (glm::any(glm::greaterThan(glm::abs(s - b.scale), Vec3(1e-5f))) || settingsChanged(b)) {
            unbuild(b);
            build(b);
            return;
        }
        Vec3 pos;
        Quat rot;
        pose(b, pos, rot);
        // The version can change without the pose changing, for example when a value is set to
        // what it already was. Returning here avoids waking a resting body.
        if (pos == b.lastPos && rot == b.lastRot) return;
        b.lastPos = pos;
        b.lastRot = rot;
        b.object->setWorldTransform(btTransform(bt(rot), bt(pos)));
        if (b.kind == Kind::Dynamic) {
            // A sleeping body would hang where it was put, so a teleport wakes it. Its
            // interpolation pose is moved too, or Bullet would still hold the place it left.
            b.object->activate(true);
            auto* rb = btRigidBody::upcast(b.object.get());
            rb->setInterpolationWorldTransform(b.object->getWorldTransform());
        }
        world.updateSingleAabb(b.object.get());
    }

    // Whether a query may see this body.
    static bool accept(const PhysicsBody* b, int layerMask, const QueryOptions& opt) {
        // Objects in the Bullet world without a PhysicsBody arrive here as null and are not
        // reported.
        if (!b || !b->collider->isActiveAndEnabled()) return false;
        if (b->kind == Kind::Trigger && !opt.hitTriggers) return false;
        const GameObject& o = b->collider->gameObject();
        if (!(layerMask & (1 << (o.layer() & 31)))) return false;
        if (opt.ignore && isUnder(&o, opt.ignore)) return false;
        return true;
    }

    // Signed distance from a world point to the body's surface (negative inside).
    static float distanceTo(const PhysicsBody& b, const Vec3& worldPoint) {
        const btTransform& xf = b.object->getWorldTransform();
        const Vec3 local = vec(xf.invXform(bt(worldPoint)));
        switch (b.shapeType) {
        case Collider::Shape::Box: {
            // How far the point lies beyond the box along each axis; negative means within. With
            // half extents of 1, the point (4, 5, 0) gives (3, 4, -1), so the distance is 5.
            const Vec3 q = glm::abs(local) - b.halfExtents;
            const float outside = glm::length(glm::max(q, Vec3(0)));
            // Inside, the nearest face is the axis with the least negative value: (0.5, 0, 0) in
            // that box gives (-0.5, -1, -1), so -0.5.
            return outside > 0 ? outside : std::max({q.x, q.y, q.z});
        }
        case Collider::Shape::Sphere:
            return glm::length(local) - b.radius;
        case Collider::Shape::Capsule: {
            Vec3 seg(0);
            // The nearest point of the core segment; the distance to it less the radius is the
            // distance to the capsule.
            seg[b.axis] = std::clamp(local[b.axis], -b.halfSegment, b.halfSegment);
            return glm::length(local - seg) - b.radius;
        }
        }
        return 0;
    }

    // Registers a collider once; a second call changes nothing. Ids rise with registration, which
    // overlapSphere relies on to order its results.
    void add(Collider& c) {
        if (get(c)) return;
        auto body = std::make_unique<PhysicsBody>();
        body->collider = &c;
        body->transform = &c.gameObject().transform();
        body->id = nextId++;
        PhysicsBody* raw = body.get();
        build(*raw);
        raw->index = list.size();
        list.push_back(raw);
        byId[raw->id] = raw;
        c.body_ = raw;
        bodies[&c] = std::move(body);
    }

    void remove(Collider& c) {
        auto it = bodies.find(&c);
        if (it == bodies.end()) return;
        PhysicsBody* b = it->second.get();
        unbuild(*b);
        // Fills the gap with the last body and corrects that body's index, so removal needs no
        // shifting. When the body is itself the last, it is written over itself and then popped.
        list[b->index] = list.back();
        list[b->index]->index = b->index;
        list.pop_back();
        byId.erase(b->id);
        c.body_ = nullptr;
        // Comes last because it frees the body that the lines above still read.
        bodies.erase(it);
    }

    // Keeps the body's id, so a pair that still touches after the rebuild goes on as a stay rather
    // than starting again as an enter. Unregistered colliders are ignored.
    void rebuild(Collider& c) {
        if (PhysicsBody* b = get(c)) {
            unbuild(*b);
            build(*b);
        }
    }
};

namespace {

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, int mask, const QueryOptions& opt)
        : ClosestRayResultCallback(from, to), mask_(mask), opt_(opt) {}
    // Replaces Bullet's group and mask test with the query's own rules: layer, triggers and the
    // ignored object.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        return PhysicsWorld::Impl::accept(static_cast<PhysicsBody*>(o->getUserPointer()), mask_, opt_);
    }
    int mask_;
    QueryOptions opt_;
};

// Collects candidates by bounding box alone; overlapSphere then measures the real distance.
struct AabbCollector : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<btCollisionObject*> found;
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const PhysicsBody* self, const Vec3& dir)
        : ClosestConvexResultCallback(from, to), self_(self), dir_(bt(dir)) {}
    // Leaves out triggers, the mover itself and colliders on or under its object, so a character
    // is not stopped by what it carries.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* b = static_cast<PhysicsBody*>(o->getUserPointer());
        if (!b || b == self_ || b->kind == Kind::Trigger || !b->collider->isActiveAndEnabled()) return false;
        return !isUnder(&b->collider->gameObject(), &self_->collider->gameObject());
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces the motion leaves or grazes do not stop it (lets overlapping characters separate).
        if (n.dot(dir_) > -1e-4f) return 1;
        // Only this call records the hit and lowers m_closestHitFraction; a surface turned away
        // above leaves both as they were.
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const PhysicsBody* self_;
    btVector3 dir_;
};

// The core of an upright capsule or a sphere in the world, for the quick reach test; null for other
// shapes (boxes, tilted capsules), which always go to the narrow phase.
std::optional<UprightCapsule> uprightCore(const PhysicsBody& b) {
    const btTransform& xf = b.object->getWorldTransform();
    const Vec3 at = vec(xf.getOrigin());
    if (b.shapeType == Collider::Shape::Sphere) return UprightCapsule{at, 0, b.radius};
    // The comparison is exact on purpose. Characters are posed with the identity rotation and
    // match; the slightest turn goes to the narrow phase, which costs more but handles it.
    if (b.shapeType == Collider::Shape::Capsule && b.axis == 1 && xf.getBasis() == btMatrix3x3::getIdentity())
        return UprightCapsule{at, b.halfSegment, b.radius};
    return std::nullopt;
}

// The broadphase leaves whose boxes meet `[lo, hi]`, in the order btDbvtBroadphase::rayTest visits
// them (the moving set, then the resting one, each tree depth first, second child first).
void gatherLeaves(btDbvtBroadphase& broadphase, const btVector3& lo, const btVector3& hi,
                  std::vector<const btDbvtNode*>& stack, std::vector<const btDbvtNode*>& leaves) {
    leaves.clear();
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root) continue;
        stack.clear();
        stack.push_back(tree.m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            const btVector3& nodeLo = node->volume.Mins();
            const btVector3& nodeHi = node->volume.Maxs();
            // Boxes that merely touch are kept, since the strict comparisons reject only a real
            // gap.
            if (nodeLo.x() > hi.x() || nodeLo.y() > hi.y() || nodeLo.z() > hi.z() || nodeHi.x() < lo.x() ||
                nodeHi.y() < lo.y() || nodeHi.z() < lo.z())
                continue;
            if (node->isleaf()) {
                leaves.push_back(node);
                continue;
            }
            // Pushed first and so popped last, which visits the second child first. The order
            // matters when two hits tie, because report keeps the earlier one.
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
        }
    }
}

// A character's capsule swept through the world as btCollisionWorld::convexSweepTest does it: the
// broadphase leaves its box meets on the way, in the order the broadphase's ray test visits them, and
// the same narrow phase for each, so the outcome is the same. It costs less: the leaves come from a
// list gathered once for the whole move (all of its sweeps stay within reach of its start), not from a
// walk of the trees per sweep; the sweep stops once a hit at the very start is found, after which
// nothing else could count; and the narrow phase is skipped or solved exactly where a cheap test
// allows (neighbours out of reach or walked away from, a neighbour beside, a box's face). The capsule
// does not turn, so its box along the way is its upright box.
struct CharacterSweep {
    CharacterSweep(const btConvexShape& shape, const btVector3& from, const btVector3& to, SweepCallback& result,
                   const UprightCapsule& self)
        : shape_(shape), from_(btQuaternion(0, 0, 0, 1), from), to_(btQuaternion(0, 0, 0, 1), to), result_(result),
          self_(self), motion_(vec(to - from)) {
        const btVector3 path = to - from;
        const btVector3 dir = path.fuzzyZero() ? btVector3(0, 0, 0) : path.normalized();
        for (int i = 0; i < 3; ++i) {
            // A direction component of 0 gets a huge inverse instead of a division by zero, the
            // form btRayAabb2 expects.
            inverse_[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            signs_[i] = inverse_[i] < 0;
        }
        // The length of the path, since dir is its unit vector: a path of (0, 0, 3) gives 3.
        // Leaves farther along the ray are skipped.
        lambdaMax_ = dir.dot(path);
        btTransform upright;
        upright.setIdentity();
        // Taken about the origin, so run can widen a leaf's box by it and test just the path of
        // the centre. With a reach of 0.4 along x, a leaf from 2 to 3 becomes 1.6 to 3.4.
        shape.getAabb(upright, boxMin_, boxMax_);
    }

    // `leaves` must hold every leaf the sweep's box meets, in the broadphase's order.
    void run(const std::vector<const btDbvtNode*>& leaves) {
        for (const btDbvtNode* node : leaves) {
            // The broadphase's own test for a leaf: the ray through the leaf's box grown by the capsule's.
            const btVector3 bounds[2] = {node->volume.Mins() - boxMax_, node->volume.Maxs() - boxMin_};
            btScalar tmin = 1;
            if (!btRayAabb2(from_.getOrigin(), inverse_, signs_, bounds, tmin, 0, lambdaMax_)) continue;
            test(*static_cast<btBroadphaseProxy*>(node->data));
            if (result_.m_closestHitFraction == btScalar(0)) return;
        }
    }

  private:
    // Goes from the cheapest answer to the dearest. The filter runs first, so that the exact
    // solvers cannot report a collider the general sweep would ignore.
    void test(btBroadphaseProxy& proxy) {
        auto* o = static_cast<btCollisionObject*>(proxy.m_clientObject);
        if (!result_.needsCollision(o->getBroadphaseHandle())) return;
        if (auto* other = static_cast<PhysicsBody*>(o->getUserPointer())) {
            if (other->shapeType == Collider::Shape::Box && solveOntoFace(*o)) return;
            if (auto core = uprightCore(*other)) {
                // A false answer is certain and ends the matter; true only means the sweep has to
                // look.
                if (!mayMeet(self_, motion_, *core)) return;
                // Limited to other characters; a plain sphere or capsule that may be met goes on
                // to the general sweep.
                if (other->kind == Kind::Character && solveBeside(*o, *core)) return;
            }
        }
        btCollisionWorld::objectQuerySingle(&shape_, from_, to_, o, o->getCollisionShape(), o->getWorldTransform(),
                                            result_, 0);
    }

    // A box the capsule stays over one face of, solved exactly. False: left to the general sweep.
    bool solveOntoFace(const btCollisionObject& o) {
        // The cast holds because test calls this for Shape::Box only, for which makeShape builds a
        // btBoxShape.
        const auto& shape = *static_cast<const btBoxShape*>(o.getCollisionShape());
        const btTransform& xf = o.getWorldTransform();
        RoundedBox box;
        box.center = vec(xf.getOrigin());
        for (int i = 0; i < 3; ++i)
            box.axes[i] = vec(xf.getBasis().getColumn(i));
        // The core and the margin are passed apart: a half extent of 0.5 with a margin of 0.04
        // gives a core of 0.46.
        box.halfExtents = vec(shape.getHalfExtentsWithoutMargin());
        box.margin = shape.getMargin();
        CapsuleContact contact;
        return report(o, sweepOntoFace(self_, motion_, box, contact), contact);
    }

    // Two characters side by side, solved exactly and reported as the general sweep reports a hit.
    // False: left to the general sweep.
    bool solveBeside(const btCollisionObject& o, const UprightCapsule& other) {
        CapsuleContact contact;
        return report(o, sweepBeside(self_, motion_, other, contact), contact);
    }

    // Hands an exact sweep's outcome on as the general sweep reports a hit. False: unsolved.
    bool report(const btCollisionObject& o, SweepOutcome outcome, const CapsuleContact& contact) {
        switch (outcome) {
        case SweepOutcome::Unsolved:
            return false;
        case SweepOutcome::Miss:
            // A miss is an answer too: returning true keeps the general sweep from being run for
            // this neighbour.
            return true;
        case SweepOutcome::Hit:
            break;
        }
        // Strictly nearer, so of two hits at the same fraction the first one found stays.
        if (contact.fraction < result_.m_closestHitFraction) {
            btCollisionWorld::LocalConvexResult hit(&o, nullptr, bt(contact.normal), bt(contact.point),
                                                    contact.fraction);
            // Passed through the callback rather than stored directly, so its test for grazing
            // surfaces applies here as well.
            result_.addSingleResult(hit, true);
        }
        return true;
    }

    // Shape and callback are held by reference and must outlive the sweep; moveCharacter makes one
    // per pass and runs it at once.
    const btConvexShape& shape_;
    btTransform from_, to_;
    SweepCallback& result_;
    UprightCapsule self_;
    Vec3 motion_;
    btVector3 inverse_;
    unsigned signs_[3];
    btScalar lambdaMax_;
    btVector3 boxMin_, boxMax_;
};

// Tells the components on self's object about other; notify calls it once for each side of the
// pair.
void dispatchTrigger(Collider& self, Collider& other, int phase) {
    GameObject& o = self.gameObject();
    if (o.isDestroyed()) return;
    // A copy of the list, because a handler may add components and so change the object's own list
    // during the loop.
    std::vector<Component*> comps;
    for (auto& c : o.components())
        comps.push_back(c.get());
    for (Component* c : comps) {
        // Asked again before every call, since the handler just run may have switched off this
        // component or the other collider.
        if (!c->isActiveAndEnabled() || !other.isActiveAndEnabled()) continue;
        if (phase == 0)
            ComponentAccess::triggerEnter(*c, other);
        else if (phase == 1)
            ComponentAccess::triggerStay(*c, other);
        else
            ComponentAccess::triggerExit(*c, other);
    }
}

// Solid contacts have a start but no stay or exit, so this has no phase. The list is copied for
// the same reason as in dispatchTrigger.
void dispatchCollision(Collider& self, const Collision& col) {
    GameObject& o = self.gameObject();
    if (o.isDestroyed()) return;
    std::vector<Component*> comps;
    for (auto& c : o.components())
        comps.push_back(c.get());
    for (Component* c : comps)
        if (c->isActiveAndEnabled() && col.collider->isActiveAndEnabled())
            ComponentAccess::collisionEnter(*c, col);
}

} // namespace

PhysicsWorld::PhysicsWorld(Runtime&) : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Colliders still registered (objects outliving the world) forget it.
    for (auto& [c, b] : impl_->bodies) {
        // Has to happen while impl_ is whole: unbuild takes the object out of the Bullet world and
        // gives the rigid body its velocities back.
        impl_->unbuild(*b);
        const_cast<Collider*>(c)->body_ = nullptr;
    }
}

// Null when no runtime exists, so callers have to check.
PhysicsWorld* physicsWorld() {
    return Runtime::exists() ? Runtime::current().system<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::add(Collider& c) {
    impl_->add(c);
}
void PhysicsWorld::remove(Collider& c) {
    impl_->remove(c);
}
size_t PhysicsWorld::colliderCount() const {
    return impl_->list.size();
}

// Describes the unsimulated solid colliders as turned boxes. Those on kinematic rigid bodies are
// included, because their kind is Static.
std::vector<PhysicsWorld::SolidBox> PhysicsWorld::staticSolids() const {
    std::vector<SolidBox> out;
    for (const PhysicsBody* b : impl_->list) {
        if (b->kind != Kind::Static || !b->collider->isActiveAndEnabled()) continue;
        SolidBox box;
        impl_->pose(*b, box.center, box.rotation);
        box.layer = b->collider->gameObject().layer();
        switch (b->shapeType) {
        case Collider::Shape::Box:
            box.halfExtents = b->halfExtents;
            break;
        case Collider::Shape::Sphere:
            // A sphere is given as the cube around it.
            box.halfExtents = Vec3(b->radius);
            break;
        case Collider::Shape::Capsule:
            box.halfExtents = Vec3(b->radius);
            // The box around a capsule in its own axes: radius 0.4 and half segment 0.5 along y
            // give (0.4, 0.9, 0.4).
            box.halfExtents[b->axis] += b->halfSegment;
            break;
        }
        out.push_back(box);
    }
    return out;
}

// Rebuilds all colliders of the object, not just one: switching the rigid body on or off, or
// making it kinematic, can change what kindOf answers for them.
void PhysicsWorld::rigidbodyChanged(Rigidbody& rb, bool) {
    for (Collider* c : rb.gameObject().getComponents<Collider>())
        impl_->rebuild(*c);
}

void PhysicsWorld::syncTransforms() {
    for (size_t i = 0; i < impl_->list.size(); ++i)
        impl_->sync(*impl_->list[i]);
}

Vec3 PhysicsWorld::gravity() const {
    return vec(impl_->world.getGravity());
}
void PhysicsWorld::setGravity(const Vec3& g) {
    impl_->world.setGravity(bt(g));
}

// Moved transforms into the world (a dynamic body whose transform was set by code is teleported).
void PhysicsWorld::Impl::pushMovedPoses() {
    for (size_t i = 0; i < list.size(); ++i) {
        PhysicsBody* b = list[i];
        // The step itself writes these transforms, which changes their version, so the version
        // cannot reveal a teleport. The pose is compared with the last simulated one instead; a
        // moved centre shows up there too.
        if (b->kind == Kind::Dynamic) {
            Vec3 pos;
            Quat rot;
            pose(*b, pos, rot);
            if (pos != b->lastPos || rot != b->lastRot || b->collider->isTrigger != b->builtTrigger ||
                sizeOf(*b->collider, b->character, b->shapeType) != b->builtSize) {
                b->seen = false; // a teleport: take the pose whatever the version says
                sync(*b);
            }
        } else {
            sync(*b);
        }
    }
}

// Simulated bodies move their objects.
void PhysicsWorld::Impl::pullSimulatedPoses() {
    for (PhysicsBody* b : list) {
        if (b->kind != Kind::Dynamic) continue;
        const btTransform& xf = b->object->getWorldTransform();
        const Quat rot = quat(xf.getRotation());
        const Vec3 pos = vec(xf.getOrigin());
        Transform& t = b->collider->gameObject().transform();
        t.setRotation(rot);
        // Undoes shapeCenter: Bullet holds the centre of the shape, the transform the object's
        // origin. An upright body at height 5 with a centre of (0, 0.9, 0) puts the origin at 4.1.
        t.setPosition(pos - rot * (b->collider->center * t.lossyScale()));
        // Remembered so that pushMovedPoses can tell a pose set by other code from the one written
        // here.
        b->lastPos = pos;
        b->lastRot = rot;
    }
}

// Overlaps and contacts after this step: a pair's first contact counts, sweeps before manifolds.
void PhysicsWorld::Impl::collectTouches() {
    stepTriggers.clear();
    // Character contacts go in first and so get the lower order numbers, which makes them win over
    // a manifold of the same pair.
    stepContacts.assign(moveContacts.begin(), moveContacts.end());
    moveContacts.clear();
    triggerIds.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(i);
        // Bullet keeps contact points that are close but still apart, so only distances of 0 or
        // less count. Of 0.01, -0.002 and -0.01 the last is chosen; with none at or below 0 the
        // pair is not touching.
        int deepest = -1;
        for (int k = 0; k < man->getNumContacts(); ++k)
            if (man->getContactPoint(k).getDistance() <= 0 &&
                (deepest < 0 ||
                 man->getContactPoint(k).getDistance() < man->getContactPoint(deepest).getDistance()))
                deepest = k;
        if (deepest < 0) continue;
        auto* a = static_cast<PhysicsBody*>(man->getBody0()->getUserPointer());
        auto* b = static_cast<PhysicsBody*>(man->getBody1()->getUserPointer());
        // Objects in the simulation without a PhysicsBody take no part in notifications.
        if (!a || !b) continue;
        const uint64_t key = pairKey(a->id, b->id);
        if (a->kind == Kind::Trigger || b->kind == Kind::Trigger) {
            if (std::find(stepTriggers.begin(), stepTriggers.end(), key) == stepTriggers.end()) {
                stepTriggers.push_back(key);
                triggerIds.emplace_back(a->id, b->id);
            }
        } else {
            const btManifoldPoint& p = man->getContactPoint(deepest);
            // Bullet's normal on B points towards A, which matches Contact, so a and b must keep
            // the manifold's order here.
            stepContacts.push_back(
                {key, {a->id, b->id, vec(p.getPositionWorldOnB()), vec(p.m_normalWorldOnB)}});
        }
    }
    // Sorted for the binary searches in workOutNotifications.
    std::sort(stepTriggers.begin(), stepTriggers.end());
    // std::sort may reorder equal keys, so the place found is stored and used as the second key.
    // std::unique then keeps the entry that came first for each pair.
    for (size_t i = 0; i < stepContacts.size(); ++i)
        stepContacts[i].order = static_cast<uint32_t>(i);
    std::sort(stepContacts.begin(), stepContacts.end(), [](const PairContact& x, const PairContact& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order; // the first of a pair stays first
    });
    stepContacts.erase(std::unique(stepContacts.begin(), stepContacts.end(),
                                   [](const PairContact& x, const PairContact& y) { return x.key == y.key; }),
                       stepContacts.end());
}

// Every notification of the step, worked out before any is sent: handlers may switch colliders off
// or destroy objects. The step's lists then become the last step's.
void PhysicsWorld::Impl::workOutNotifications() {
    auto had = [](const std::vector<uint64_t>& sorted, uint64_t key) {
        return std::binary_search(sorted.begin(), sorted.end(), key);
    };
    triggerEvents.clear();
    // A pair already in the last step's list is a stay, a new one an enter. These go out in the
    // order the pairs were found.
    for (auto& [a, b] : triggerIds)
        triggerEvents.push_back({a, b, had(triggers, pairKey(a, b)) ? 1 : 0});
    // Pairs that overlapped last step and no longer do. The ids come out of the key, the smaller
    // one first. If one of the bodies is gone, notify drops the exit.
    for (uint64_t key : triggers)
        if (!had(stepTriggers, key))
            triggerEvents.push_back(
                {static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key & 0xffffffffu), 2});
    // New contacts, in pair order: both lists are sorted by key.
    begins.clear();
    // Walks both lists once. With old keys 3 and 7 and new keys 3, 5 and 7, only 5 begins.
    auto old = contacts.begin();
    for (const auto& c : stepContacts) {
        while (old != contacts.end() && old->key < c.key)
            ++old;
        if (old == contacts.end() || old->key != c.key) begins.push_back(c.contact);
    }
    // Swapping keeps the memory of both lists for the next step; collectTouches overwrites the
    // stale contents.
    std::swap(triggers, stepTriggers);
    std::swap(contacts, stepContacts);
}

// Sends the step's trigger and collision notifications to the bodies still alive.
void PhysicsWorld::Impl::notify() {
    for (auto& e : triggerEvents) {
        PhysicsBody* a = alive(e.a);
        PhysicsBody* b = alive(e.b);
        if (!a || !b) continue;
        Collider* ca = a->collider;
        Collider* cb = b->collider;
        dispatchTrigger(*ca, *cb, e.phase);
        // The first side's handlers may have removed or disabled either collider, so both ids are
        // looked up again before the second side is told.
        if (alive(e.a) && alive(e.b)) dispatchTrigger(*cb, *ca, e.phase);
    }
    for (auto& c : begins) {
        PhysicsBody* a = alive(c.a);
        PhysicsBody* b = alive(c.b);
        if (!a || !b) continue;
        // Bodies that Bullet does not simulate count as standing still here, and that includes
        // characters.
        Vec3 va(0), vb(0);
        if (auto* r = btRigidBody::upcast(a->object.get())) va = vec(r->getLinearVelocity());
        if (auto* r = btRigidBody::upcast(b->object.get())) vb = vec(r->getLinearVelocity());
        Collider* ca = a->collider;
        Collider* cb = b->collider;
        // Each side gets the normal that points towards itself and its own velocity relative to
        // the other; the second call flips both.
        dispatchCollision(*ca, Collision{cb, &cb->gameObject(), c.point, c.normal, va - vb});
        if (alive(c.a) && alive(c.b))
            dispatchCollision(*cb, Collision{ca, &ca->gameObject(), c.point, -c.normal, vb - va});
    }
}

// Counts what the Bullet world holds, including objects added through simulation(), while
// colliderCount counts registered colliders.
size_t PhysicsWorld::simulatedCount() const {
    return static_cast<size_t>(impl_->world.getNumCollisionObjects());
}

// Gives direct access to the Bullet world. An object added through it must leave its user pointer
// null, because the queries and collectTouches read that pointer as a PhysicsBody.
btDiscreteDynamicsWorld& PhysicsWorld::simulation() {
    return impl_->world;
}

// Poses are written back before the notifications go out, so handlers see objects where the step
// left them. notify comes last because handlers may add or remove bodies, which the earlier parts
// do not expect.
void PhysicsWorld::fixedStep(double dt) {
    impl_->pushMovedPoses();
    // With 0 substeps Bullet simulates exactly dt in one go instead of saving up time for fixed
    // steps of its own.
    impl_->world.stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
    impl_->pullSimulatedPoses();
    impl_->collectTouches();
    impl_->workOutNotifications();
    impl_->notify();
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                int layerMask, const QueryOptions& options) {
    const float len = glm::length(direction);
    // A direction without length gives no ray. Written as a negated comparison, the distance test
    // also turns away NaN.
    if (len < 1e-9f || !(maxDistance > 0)) return std::nullopt;
    // An infinite distance would make the ray's end infinite or NaN, so it is cut to a large
    // finite one.
    maxDistance = std::min(maxDistance, 1e5f);
    const Vec3 dir = direction / len;
    const btVector3 from = bt(origin), to = bt(origin + dir * maxDistance);
    RayCallback cb(from, to, layerMask, options);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    auto* b = static_cast<PhysicsBody*>(cb.m_collisionObject->getUserPointer());
    RaycastHit hit;
    hit.collider = b->collider;
    hit.object = &b->collider->gameObject();
    // Works because dir has unit length: a hit at fraction 0.25 of a 40 m ray is 10 m away.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.point = vec(cb.m_hitPointWorld);
    hit.normal = vec(cb.m_hitNormalWorld);
    return hit;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius, int layerMask,
                                                   const QueryOptions& options) {
    std::vector<Collider*> out;
    // Rejects negative and NaN radii. A radius of 0 is allowed and finds the colliders that
    // contain the point.
    if (!(radius >= 0)) return out;
    AabbCollector cb;
    impl_->broadphase.aabbTest(bt(center - Vec3(radius)), bt(center + Vec3(radius)), cb);
    for (btCollisionObject* o : cb.found) {
        auto* b = static_cast<PhysicsBody*>(o->getUserPointer());
        if (!Impl::accept(b, layerMask, options)) continue;
        // distanceTo is negative inside, so a sphere wholly within a collider counts as touching
        // it.
        if (Impl::distanceTo(*b, center) <= radius) out.push_back(b->collider);
    }
    // Broadphase order is not stable; report in registration order.
    std::sort(out.begin(), out.end(),
              [this](Collider* x, Collider* y) { return impl_->get(*x)->id < impl_->get(*y)->id; });
    return out;
}

// Moves in at most four passes: sweep what is left of the motion, stop a skin's width short of the
// first hit, take away the part that points into the surface, and sweep again with the rest. This
// is what makes a character slide along walls and around corners.
unsigned PhysicsWorld::moveCharacter(CharacterController& cc, const Vec3& motion, bool& grounded) {
    Impl& m = *impl_;
    PhysicsBody* b = cc.body_; // set while the controller is in this world
    Transform& t = cc.gameObject().transform();
    // The controller is not registered, or is flagged as a trigger and so has no sweep shape. It
    // then moves freely and touches nothing.
    if (!b || !b->sweepShape) {
        t.setPosition(t.position() + motion);
        grounded = false;
        return CollidedNone;
    }
    Vec3 start;
    Quat rot;
    m.pose(*b, start, rot);
    // Follows the capsule's centre, not the object's origin; the difference from start is applied
    // to the transform at the end.
    Vec3 pos = start;
    Vec3 remaining = motion;
    unsigned flags = CollidedNone;
    const float skin = std::max(0.001f, cc.skinWidth);
    // The least upward part of a normal that counts as ground. A limit of 50 degrees gives about
    // 0.64: a 40 degree slope (0.77) is ground, a 60 degree one (0.5) is a wall. The cap at 89
    // keeps the value above 0, so upright walls are not ground.
    const float minGroundY = std::cos(glm::radians(std::clamp(cc.slopeLimit, 0.0f, 89.0f)));
    const btQuaternion upright(0, 0, 0, 1);
    // Every sweep of the move stays within the motion's length of the start (each one covers at most
    // what is left of it), so the leaves near enough are gathered once, a little wider than rounding
    // could ever need.
    {
        btVector3 lo, hi;
        b->sweepShape->getAabb(btTransform(upright, bt(pos)), lo, hi);
        const btScalar reach = glm::length(motion) + btScalar(1e-3);
        const btVector3 grow(reach, reach, reach);
        gatherLeaves(m.broadphase, lo - grow, hi + grow, m.sweepStack, m.sweepLeaves);
    }
    for (int iter = 0; iter < 4; ++iter) {
        const float len = glm::length(remaining);
        // Too little is left to give a reliable direction, and dividing by a length of 0 would
        // yield NaN.
        if (len < 1e-5f) break;
        const Vec3 dir = remaining / len;
        const btTransform from(upright, bt(pos)), to(upright, bt(pos + remaining));
        SweepCallback cb(from.getOrigin(), to.getOrigin(), b, dir);
        CharacterSweep(*static_cast<btConvexShape*>(b->sweepShape.get()), from.getOrigin(), to.getOrigin(), cb,
                       UprightCapsule{pos, b->halfSegment, b->radius})
            .run(m.sweepLeaves);
        if (!cb.hasHit()) {
            pos += remaining;
            break;
        }
        // Stops short of the surface by the skin: 2 m of motion hitting at 0.5 with a skin of 0.03
        // goes 0.97 m. Already within the skin the result is negative, and the capsule stays put
        // rather than being pushed back.
        const float travel = len * cb.m_closestHitFraction - skin;
        if (travel > 0) pos += dir * travel;
        const Vec3 nrm = glm::normalize(vec(cb.m_hitNormalWorld));
        // Flags gather over the passes, so one move can report ground and a wall together. A
        // normal with y below -0.7 is a ceiling; a milder overhang, say -0.5, counts as a side.
        if (nrm.y >= minGroundY)
            flags |= CollidedBelow;
        else if (nrm.y < -0.7f)
            flags |= CollidedAbove;
        else
            flags |= CollidedSides;
        if (auto* other = static_cast<PhysicsBody*>(cb.m_hitCollisionObject->getUserPointer())) {
            // Kept until the next step's collectTouches. The character goes first because the
            // normal points from the other body towards it.
            m.moveContacts.push_back(
                {pairKey(b->id, other->id), {b->id, other->id, vec(cb.m_hitPointWorld), nrm}});
        }
        // What is left after the hit, then without its part along the normal. A remainder of (1,
        // -1, 0) hitting level ground at 0.25 becomes (0.75, -0.75, 0) and then (0.75, 0, 0).
        remaining *= 1 - cb.m_closestHitFraction;
        remaining -= nrm * glm::dot(remaining, nrm);
    }
    t.setPosition(t.position() + (pos - start));
    b->lastPos = pos;
    b->lastRot = Quat(1, 0, 0, 0);
    // Bullet's copy is moved now rather than at the next step, so other characters' sweeps and
    // queries made before then meet this one in its new place.
    b->object->setWorldTransform(btTransform(upright, bt(pos)));
    m.world.updateSingleAabb(b->object.get());
    // True only when this very move ran into ground, so a move without a downward part, or of
    // almost no length, reports false even while standing.
    grounded = (flags & CollidedBelow) != 0;
    return flags;
}

// The simulation's value while the body is simulated; otherwise the one waiting to be applied when
// it next is.
Vec3 PhysicsWorld::velocity(const Rigidbody& rb) const {
    if (rb.body_)
        if (auto* r = btRigidBody::upcast(rb.body_->object.get())) return vec(r->getLinearVelocity());
    return rb.pendingVelocity_;
}
// Stored even while simulated, so that a rigid body without a Bullet object keeps the value until
// build applies it.
void PhysicsWorld::setVelocity(Rigidbody& rb, const Vec3& v) {
    rb.pendingVelocity_ = v;
    if (rb.body_)
        if (auto* r = btRigidBody::upcast(rb.body_->object.get())) {
            r->setLinearVelocity(bt(v));
            // A sleeping body is not moved by the step, so a new velocity would have no effect
            // without waking it.
            r->activate(true);
        }
}
Vec3 PhysicsWorld::angularVelocity(const Rigidbody& rb) const {
    if (rb.body_)
        if (auto* r = btRigidBody::upcast(rb.body_->object.get())) return vec(r->getAngularVelocity());
    return rb.pendingAngular_;
}
// Stores and wakes in the same way as setVelocity, for the spin.
void PhysicsWorld::setAngularVelocity(Rigidbody& rb, const Vec3& v) {
    rb.pendingAngular_ = v;
    if (rb.body_)
        if (auto* r = btRigidBody::upcast(rb.body_->object.get())) {
            r->setAngularVelocity(bt(v));
            r->activate(true);
        }
}
void PhysicsWorld::addForce(Rigidbody& rb, const Vec3& f, int mode) {
    const float mass = std::max(0.001f, rb.mass);
    Vec3 dv(0);
    switch (static_cast<ForceMode>(mode)) {
    case ForceMode::Force:
        dv = f / mass * static_cast<float>(Time::fixedDeltaTime);
        break;
    case ForceMode::Impulse:
        dv = f / mass;
        break;
    case ForceMode::VelocityChange:
        dv = f;
        break;
    }
    // Goes through setVelocity, so the push wakes a sleeping body and also works before the body
    // is simulated.
    setVelocity(rb, velocity(rb) + dv);
}
// False for a rigid body that is not being simulated, as well as for one that is awake.
bool PhysicsWorld::sleeping(const Rigidbody& rb) const {
    return rb.body_ && rb.body_->object && !rb.body_->object->isActive();
}

GSA_REGISTER_SYSTEM(PhysicsWorld, 100);

} // namespace engine
