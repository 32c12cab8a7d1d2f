/*
 * Keeps the world pose as a cached value: setters mark this transform and its descendants stale
 * and move the versions that readers compare, and the next world-space read rebuilds the pose from
 * the parent's. World-space setters convert to local values first, so the local ones stay the only
 * source.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

void Transform::recompute() const {
    const Mat4 local = poseMatrix(localPosition_, localRotation_, localScale_);
    if (GameObject* p = owner_.parent()) {
        const World& pw = p->transform().world();
        world_.matrix = timesPose(pw.matrix, local);
        world_.position = Vec3(pw.matrix * Vec4(localPosition_, 1));
        world_.rotation = pw.rotation * localRotation_;
        world_.scale = pw.scale * localScale_;
    } else {
        world_.matrix = local;
        world_.position = localPosition_;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
    // Reading the parent's world above has refreshed the ancestors, so clearing this flag can't
    // leave a fresh transform under a stale one, which the early returns below rely on.
    stale_ = false;
}

void Transform::changed() {
    ++version_;
    if (watched_) ++watchedChanges_;
    if (stale_) return; // its descendants are stale already
    stale_ = true;
    if (!owner_.contentsBuilt()) return; // nothing below to mark yet
    for (auto& c : owner_.children())
        c->transform().ancestorChanged();
}

void Transform::ancestorChanged() {
    if (stale_) return;
    stale_ = true;
    ++version_;
    if (watched_) ++watchedChanges_;
    if (!owner_.contentsBuilt()) return;
    for (auto& c : owner_.children())
        c->transform().ancestorChanged();
}

void Transform::setPosition(const Vec3& world) {
    if (GameObject* p = owner_.parent())
        setLocalPosition(p->transform().inverseTransformPoint(world));
    else
        setLocalPosition(world);
}

void Transform::setRotation(const Quat& world) {
    if (GameObject* p = owner_.parent())
        setLocalRotation(glm::inverse(p->transform().rotation()) * world);
    else
        setLocalRotation(world);
}

void Transform::lookAt(const Vec3& target, const Vec3& up) {
    Vec3 dir = target - position();
    // A target at the same place gives no direction, and normalising it would divide by zero.
    if (glm::length(dir) < 1e-6f) return;
    setRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

} // namespace engine
