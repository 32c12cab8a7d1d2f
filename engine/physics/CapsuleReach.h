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

struct CapsuleContact {
    float fraction = 1; // of the motion
    Vec3 normal{0, 1, 0}; // from the other towards the mover
    Vec3 point{0, 0, 0};  // on the other's surface
};
enum class SweepOutcome { Unsolved, Miss, Hit };

// The first contact of `mover`, moved by `motion`, with `other` when the two stand side by side all
// the way (their cores share a stretch of height from start to end) and start clear of each other:
// then the nearest points are level and the sweep is a circle's in the ground plane, solved exactly.
// A motion that starts by leaving the other (or grazing it), or that ends just as it touches, is a
// miss. Any other case is left Unsolved, for a general sweep.
SweepOutcome sweepBeside(const UprightCapsule& mover, const Vec3& motion, const UprightCapsule& other,
                         CapsuleContact& contact);

} // namespace engine
