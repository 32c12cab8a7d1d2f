#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    if (GameObject* p = owner_.parent()) return p->transform().localToWorldMatrix() * local;
    return local;
}

Vec3 Transform::position() const {
    if (GameObject* p = owner_.parent()) return p->transform().transformPoint(localPosition_);
    return localPosition_;
}

Quat Transform::rotation() const {
    if (GameObject* p = owner_.parent()) return p->transform().rotation() * localRotation_;
    return localRotation_;
}

Vec3 Transform::lossyScale() const {
    if (GameObject* p = owner_.parent()) return p->transform().lossyScale() * localScale_;
    return localScale_;
}

void Transform::setPosition(const Vec3& world) {
    if (GameObject* p = owner_.parent())
        localPosition_ = p->transform().inverseTransformPoint(world);
    else
        localPosition_ = world;
}

void Transform::setRotation(const Quat& world) {
    if (GameObject* p = owner_.parent())
        localRotation_ = glm::inverse(p->transform().rotation()) * world;
    else
        localRotation_ = world;
}

void Transform::lookAt(const Vec3& target, const Vec3& up) {
    Vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    setRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

} // namespace engine
