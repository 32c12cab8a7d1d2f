#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

void Transform::recompute() const {
    // Translation * rotation * scale, built in place: the rotation's columns scaled, the position
    // as the last column (the same numbers the three matrix products give, at a fraction of the work).
    Mat4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = Vec4(localPosition_, 1);
    if (GameObject* p = owner_.parent()) {
        const World& pw = p->transform().world();
        // The parent's matrix times the local one, leaving out the products with the local
        // matrix's zero bottom row.
        const Mat4& m = pw.matrix;
        for (int c = 0; c < 3; ++c)
            world_.matrix[c] = m[0] * local[c][0] + m[1] * local[c][1] + m[2] * local[c][2];
        world_.matrix[3] = m[0] * local[3][0] + m[1] * local[3][1] + m[2] * local[3][2] + m[3];
        world_.position = Vec3(m * Vec4(localPosition_, 1));
        world_.rotation = pw.rotation * localRotation_;
        world_.scale = pw.scale * localScale_;
    } else {
        world_.matrix = local;
        world_.position = localPosition_;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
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
    if (glm::length(dir) < 1e-6f) return;
    setRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

} // namespace engine
