#pragma once
// Position, rotation and scale of a scene object, local to its parent, with world-space accessors.
#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p) { localPosition_ = p; }
    void setLocalRotation(const Quat& r) { localRotation_ = r; }
    void setLocalScale(const Vec3& s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return toEulerDegrees(localRotation_); }
    void setLocalEulerAngles(const Vec3& deg) { localRotation_ = eulerDegrees(deg); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& world);
    void setRotation(const Quat& world);

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 transformPoint(const Vec3& local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1)); }
    Vec3 inverseTransformPoint(const Vec3& world) const {
        return Vec3(worldToLocalMatrix() * Vec4(world, 1));
    }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    // Rotates about an axis given in local space by an angle in degrees.
    void rotate(const Vec3& localAxis, float degrees) {
        localRotation_ = localRotation_ * glm::angleAxis(glm::radians(degrees), glm::normalize(localAxis));
    }
    void translate(const Vec3& world) { setPosition(position() + world); }
    void lookAt(const Vec3& worldTarget, const Vec3& up = Vec3(0, 1, 0));

  private:
    GameObject& owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
};

} // namespace engine
