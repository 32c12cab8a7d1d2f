#include "engine/physics/BoxFaceSweep.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A gap this small counts as touching: the general sweep stops closing in at it.
constexpr float kTouching = 0.001f; // metres
// Closer than this, the cores are left to the general sweep, whose penetration handling differs.
constexpr float kCoreClearance = 0.01f; // metres
// Closing speeds at or below this are not closing (the general sweep's own threshold).
constexpr float kNotClosing = 1.1920929e-7f;
// A contact this late in the motion is at its end.
constexpr float kEnds = 1 - 1e-4f;

float along(const Vec3& v, const Vec3& axis) {
    return v.x * axis.x + v.y * axis.y + v.z * axis.z;
}

// The face (axis and side) both core ends lie outside of while within the core box along the other
// two axes; false over an edge or a corner, or inside.
bool faceOver(const Vec3& a, const Vec3& b, const Vec3& extents, int& axis, float& side) {
    axis = -1;
    for (int i = 0; i < 3; ++i) {
        const float e = extents[i];
        if (a[i] > e && b[i] > e) {
            if (axis >= 0) return false;
            axis = i;
            side = 1;
        } else if (a[i] < -e && b[i] < -e) {
            if (axis >= 0) return false;
            axis = i;
            side = -1;
        } else if (std::abs(a[i]) > e || std::abs(b[i]) > e) {
            return false;
        }
    }
    return axis >= 0;
}

bool withinFace(const Vec3& a, const Vec3& b, const Vec3& extents, int axis) {
    for (int i = 0; i < 3; ++i)
        if (i != axis && (std::abs(a[i]) > extents[i] || std::abs(b[i]) > extents[i])) return false;
    return true;
}
} // namespace

SweepOutcome sweepOntoFace(const UprightCapsule& mover, const Vec3& motion, const RoundedBox& box,
                           CapsuleContact& contact) {
    // The capsule's core ends and the motion in the box's frame.
    const Vec3 offset = mover.center - box.center;
    const Vec3 centre(along(offset, box.axes[0]), along(offset, box.axes[1]), along(offset, box.axes[2]));
    const Vec3 half = Vec3(box.axes[0].y, box.axes[1].y, box.axes[2].y) * mover.halfSegment;
    const Vec3 move(along(motion, box.axes[0]), along(motion, box.axes[1]), along(motion, box.axes[2]));
    const Vec3 low = centre - half, high = centre + half;
    const Vec3& extents = box.halfExtents;

    int axis;
    float side;
    if (!faceOver(low, high, extents, axis, side)) return SweepOutcome::Unsolved;
    const float coreGap = std::min(side * low[axis], side * high[axis]) - extents[axis];
    if (coreGap <= kCoreClearance) return SweepOutcome::Unsolved;
    const float closing = -side * move[axis];
    if (closing <= kNotClosing) return SweepOutcome::Miss;
    const float gap = coreGap - mover.radius - box.margin;
    float t = 0;
    if (gap > kTouching) {
        t = gap / closing;
        // Reaching it only as the motion ends is no stop (the general sweep, closing in from above,
        // lands just beyond the end there).
        if (t >= kEnds) return SweepOutcome::Miss;
        if (!withinFace(low + move * t, high + move * t, extents, axis)) return SweepOutcome::Unsolved;
    }

    // The point on the face under the nearer core end, or under the middle of the core when it lies
    // along the face.
    const Vec3 lowAt = low + move * t, highAt = high + move * t;
    const float lowGap = side * lowAt[axis], highGap = side * highAt[axis];
    Vec3 foot = std::abs(lowGap - highGap) < 1e-5f ? (lowAt + highAt) * 0.5f
                : lowGap < highGap                 ? lowAt
                                                   : highAt;
    foot[axis] = side * (extents[axis] + box.margin);
    contact.fraction = t;
    contact.normal = box.axes[axis] * side;
    contact.point = box.center + box.axes[0] * foot.x + box.axes[1] * foot.y + box.axes[2] * foot.z;
    return SweepOutcome::Hit;
}

} // namespace engine
