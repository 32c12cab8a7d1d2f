/*
 * Builds a limp body in Bullet from a list of capsule parts and reports how each part has moved
 * since. The constructor goes over the parts twice, bodies first and joints second, because a
 * joint needs both of its bodies to exist. The transform each body starts with is kept: it places
 * the joint frames in body space and is later the reference for movement. Bullet holds plain
 * pointers to objects owned here, so the destructor takes joints and then bodies out of the world
 * before they are freed.
 */
#include "engine/physics/Ragdoll.h"

#include "engine/physics/CollisionGroups.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

namespace {

using namespace collision_groups;

btVector3 bt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 vec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

Mat4 mat(const btTransform& t) {
    Mat4 m;
    t.getOpenGLMatrix(&m[0][0]);
    return m;
}

// A rotation taking `from` (unit) onto `to` (unit).
btQuaternion turning(const btVector3& from, const btVector3& to) {
    // Opposite vectors have no single shortest arc; Bullet then makes a half turn about some
    // perpendicular axis, so a limb pointing straight down still gets a valid rotation.
    return shortestArcQuatNormalize2(const_cast<btVector3&>(from), const_cast<btVector3&>(to));
}

// A frame at `at` whose X axis runs along `dir` (the joints twist about X).
btTransform frameAlong(const btVector3& at, const btVector3& dir) {
    return btTransform(turning(btVector3(1, 0, 0), dir), at);
}

} // namespace

// `shapes`, `bodies` and `start` share the part's index; `joints` does not, as a part without a
// usable parent adds none. Members are destroyed in reverse order, so joints go before bodies and
// bodies before their shapes.
struct Ragdoll::Impl {
    PhysicsWorld* owner = nullptr;
    btDiscreteDynamicsWorld* world = nullptr;
    std::vector<std::unique_ptr<btCapsuleShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    std::vector<btTransform> start;
};

Ragdoll::Ragdoll(PhysicsWorld& world, const std::vector<RagdollPart>& parts, int ignoreLayers)
    : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.owner = &world;
    m.world = &world.simulation();
    for (const RagdollPart& p : parts) {
        Vec3 axis = p.to - p.from;
        float length = glm::length(axis);
        // A part of no length would divide by zero, so it stands upright and becomes a sphere.
        axis = length > 1e-5f ? axis / length : Vec3(0, 1, 0);
        const float radius = std::max(0.01f, p.radius);
        // A capsule shape stands along Y between the caps' centres.
        auto shape = std::make_unique<btCapsuleShape>(radius, std::max(0.0f, length));
        btVector3 inertia(0, 0, 0);
        // Bullet takes a mass of zero as a static body, so the floor keeps each part moving.
        const float mass = std::max(0.05f, p.mass);
        shape->calculateLocalInertia(mass, inertia);
        // The body's origin is the capsule's middle: from (0,1,0) to (0,2,0) puts it at (0,1.5,0).
        const btTransform xf(turning(btVector3(0, 1, 0), bt(axis)), bt((p.from + p.to) * 0.5f));
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        // With no motion state given, this is where the body gets its starting place.
        info.m_startWorldTransform = xf;
        info.m_friction = 0.8f;
        info.m_rollingFriction = 0.05f;
        info.m_linearDamping = 0.05f;
        info.m_angularDamping = 0.6f;
        info.m_linearSleepingThreshold = 0.3f;
        info.m_angularSleepingThreshold = 0.5f;
        auto body = std::make_unique<btRigidBody>(info);
        body->setLinearVelocity(bt(p.velocity));
        // Thin limbs falling fast are swept so they do not pass through a stair's edge.
        body->setCcdMotionThreshold(radius);
        // The sweep starts once a step moves the part further than its radius: at 0.05 a longer
        // move is swept with a sphere of 0.04.
        body->setCcdSweptSphereRadius(radius * 0.8f);
        body->setUserIndex(ignoreLayers); // read by the world's pair filter
        m.world->addRigidBody(body.get(), kRagdoll, kStatic);
        m.start.push_back(xf);
        m.shapes.push_back(std::move(shape));
        m.bodies.push_back(std::move(body));
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const RagdollPart& p = parts[i];
        // The root, and a part whose parent is itself or later in the list, gets no joint and
        // falls freely.
        if (p.parent < 0 || static_cast<size_t>(p.parent) >= i) continue;
        btRigidBody& a = *m.bodies[static_cast<size_t>(p.parent)];
        btRigidBody& b = *m.bodies[i];
        const btVector3 pivot = bt(p.from);
        std::unique_ptr<btTypedConstraint> joint;
        if (p.hinge) {
            // X lies on the hinge's axis here; the quarter turn about Y below carries Z onto X,
            // and so onto that axis.
            const btTransform frame = frameAlong(pivot, bt(glm::normalize(p.axis)));
            // A hinge turns about its frame's Z axis: lay Z along the hinge's axis.
            const btTransform hingeFrame(frame.getBasis() * btMatrix3x3(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI)),
                                         pivot);
            // The inverse starts turn one world frame into each body's own space. Both frames
            // coincide at the start, so the angle begins at zero and a swing of 0.5 allows -0.5 to
            // 0.5.
            auto h = std::make_unique<btHingeConstraint>(a, b, m.start[static_cast<size_t>(p.parent)].inverse() * hingeFrame,
                                                         m.start[i].inverse() * hingeFrame);
            h->setLimit(-p.swing, p.swing);
            joint = std::move(h);
        } else {
            const btVector3 dir = bt(glm::length(p.to - p.from) > 1e-5f ? glm::normalize(p.to - p.from) : Vec3(0, 1, 0));
            const btTransform frame = frameAlong(pivot, dir);
            auto c = std::make_unique<btConeTwistConstraint>(a, b, m.start[static_cast<size_t>(p.parent)].inverse() * frame,
                                                             m.start[i].inverse() * frame);
            c->setLimit(p.swing, p.swing, p.twist);
            joint = std::move(c);
        }
        m.world->addConstraint(joint.get(), true); // joined parts do not collide
        m.joints.push_back(std::move(joint));
    }
}

Ragdoll::~Ragdoll() {
    // A world already gone (the runtime shut down first) took its bodies' links with it.
    if (physicsWorld() != impl_->owner) return;
    for (auto& j : impl_->joints)
        impl_->world->removeConstraint(j.get());
    for (auto& b : impl_->bodies)
        impl_->world->removeRigidBody(b.get());
}

size_t Ragdoll::size() const {
    return impl_->bodies.size();
}

Mat4 Ragdoll::moved(size_t i) const {
    // Undoing the start before applying the present pose gives the identity for an unmoved part.
    return mat(impl_->bodies[i]->getWorldTransform() * impl_->start[i].inverse());
}

Vec3 Ragdoll::center(size_t i) const {
    return vec(impl_->bodies[i]->getWorldTransform().getOrigin());
}

bool Ragdoll::resting() const {
    // A ragdoll without parts counts as resting.
    return std::none_of(impl_->bodies.begin(), impl_->bodies.end(),
                        [](const std::unique_ptr<btRigidBody>& b) { return b->isActive(); });
}

} // namespace engine
