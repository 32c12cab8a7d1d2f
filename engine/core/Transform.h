#pragma once
// Position, rotation and scale of a scene object, local to its parent, with world-space accessors.
// The world pose is kept once computed: a change of this transform, of an ancestor's or of the
// parent marks it and every descendant stale, and the next reader recomputes it.
#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    // Setting the value a transform already has changes nothing (no readers are told).
    void setLocalPosition(const Vec3& p) {
        if (p == localPosition_) return;
        localPosition_ = p;
        changed();
    }
    void setLocalRotation(const Quat& r) {
        if (r == localRotation_) return;
        localRotation_ = r;
        changed();
    }
    void setLocalScale(const Vec3& s) {
        if (s == localScale_) return;
        localScale_ = s;
        changed();
    }
    Vec3 localEulerAngles() const { return toEulerDegrees(localRotation_); }
    void setLocalEulerAngles(const Vec3& deg) { setLocalRotation(eulerDegrees(deg)); }

    Vec3 position() const { return world().position; }
    Quat rotation() const { return world().rotation; }
    Vec3 lossyScale() const { return world().scale; }
    void setPosition(const Vec3& world);
    void setRotation(const Quat& world);

    Mat4 localToWorldMatrix() const { return world().matrix; }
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
        setLocalRotation(localRotation_ * glm::angleAxis(glm::radians(degrees), glm::normalize(localAxis)));
    }
    void translate(const Vec3& world) { setPosition(position() + world); }
    void lookAt(const Vec3& worldTarget, const Vec3& up = Vec3(0, 1, 0));

    // Changes whenever the world pose may have changed (this transform, an ancestor or the parent),
    // so a reader that kept a copy of the pose knows whether to read it again.
    uint32_t version() const { return version_; }
    // The object was moved under another parent (or none).
    void parentChanged() { changed(); }

    // A watched transform counts its changes in one total kept for all of them, so a reader that
    // keeps something built from many (the interface's layout) tells in one compare that none of
    // them changed since.
    void watch() { watched_ = true; }
    static uint64_t watchedChanges() { return watchedChanges_; }

  private:
    struct World {
        Mat4 matrix{1.0f};
        Vec3 position{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
    };
    const World& world() const {
        if (stale_) recompute();
        return world_;
    }
    void recompute() const;
    void changed();
    void ancestorChanged();

    GameObject& owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable World world_;
    mutable bool stale_ = true; // a stale transform's descendants are all stale too
    bool watched_ = false;
    uint32_t version_ = 0;
    inline static uint64_t watchedChanges_ = 0;
};

} // namespace engine
