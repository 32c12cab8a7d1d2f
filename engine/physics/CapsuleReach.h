#pragma once
// A cheap, certain test of whether an upright capsule sweeping through a motion can meet another
// upright capsule or a sphere: a crowd's movement sweeps find many neighbours whose bounding boxes
// touch, and most of them are out of reach or being walked away from, which needs no narrow phase.
#include "engine/core/Math.h"

namespace engine {

// A capsule standing upright: its core is the vertical segment of half length `halfSegment` about
// `center`, widened by `radius`. A sphere is one with no segment.
struct UprightCapsule {
    Vec3 center{0, 0, 0};
    float halfSegment = 0;
    float radius = 0;
};

// False only when `mover`, moved by `motion`, certainly does not come into contact with `other`
// that it would be stopped by: it stays clear of it by a safe margin all the way, or it starts
// clear of it, beside it, and moves away from it. True means it may (let the exact sweep decide).
bool mayMeet(const UprightCapsule& mover, const Vec3& motion, const UprightCapsule& other);

} // namespace engine
