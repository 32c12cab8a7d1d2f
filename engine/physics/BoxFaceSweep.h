#pragma once
// An upright capsule swept against one face of a box, solved exactly. Walking characters sweep
// against the ground and the walls many times a frame; when the capsule stays over a single face,
// the distance to the box shrinks linearly along the motion and the first contact is one division,
// where the general convex sweep runs several distance searches.
#include "engine/physics/CapsuleReach.h"

namespace engine {

// A box as the physics world keeps it: a core box rounded by `margin`, so its outer half extents
// are `halfExtents + margin`. `axes` are its local x, y and z in world space (unit length).
struct RoundedBox {
    Vec3 center{0, 0, 0};
    Vec3 axes[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    float margin = 0;
};

// The first contact of `mover`, moved by `motion`, with `box`, when the capsule's core lies over a
// single face of the box's core at the start and at the contact: then the nearest points are the
// core's end (or ends) nearer the face and their feet on it. A motion that does not close on the face
// is a miss, and so is one that reaches it only at or beyond its end; a capsule already within a
// millimetre of the face and closing on it is stopped at once. Over an edge or a corner, or with its
// core inside the box's, it is left Unsolved, for a general sweep.
SweepOutcome sweepOntoFace(const UprightCapsule& mover, const Vec3& motion, const RoundedBox& box,
                           CapsuleContact& contact);

} // namespace engine
