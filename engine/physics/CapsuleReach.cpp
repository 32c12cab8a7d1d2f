#include "engine/physics/CapsuleReach.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Kept well above the float error of an exact sweep, so a "no" from here is never a contact.
constexpr float kClearance = 0.01f; // metres
// Share of the motion that must point away from the other before moving away is certain.
constexpr float kAway = 1e-3f;
} // namespace

bool mayMeet(const UprightCapsule& mover, const Vec3& motion, const UprightCapsule& other) {
    const float reach = mover.radius + other.radius;
    // Apart in height all the way: the cores' vertical ranges over the motion.
    const float moverLow = mover.center.y - mover.halfSegment + std::min(0.0f, motion.y);
    const float moverHigh = mover.center.y + mover.halfSegment + std::max(0.0f, motion.y);
    const float otherLow = other.center.y - other.halfSegment;
    const float otherHigh = other.center.y + other.halfSegment;
    if (std::max(otherLow - moverHigh, moverLow - otherHigh) > reach + kClearance) return false;

    // Apart sideways all the way: the other's axis from the path of the mover's axis, seen from above.
    const float px = other.center.x - mover.center.x, pz = other.center.z - mover.center.z;
    const float mx = motion.x, mz = motion.z;
    const float mm = mx * mx + mz * mz;
    const float t = mm > 0 ? std::clamp((px * mx + pz * mz) / mm, 0.0f, 1.0f) : 0.0f;
    const float gapX = px - t * mx, gapZ = pz - t * mz;
    if (std::sqrt(gapX * gapX + gapZ * gapZ) > reach + kClearance) return false;

    // Clear of it and side by side (their cores share a stretch of height, or the other's lies well
    // within the mover's, so the nearest points are level with each other and the contact's normal
    // is flat): a motion that leaves it is never stopped by it.
    const float startLow = mover.center.y - mover.halfSegment;
    const float startHigh = mover.center.y + mover.halfSegment;
    const float low = std::max(startLow, otherLow), high = std::min(startHigh, otherHigh);
    const bool level =
        high - low > kClearance || (high >= low && low >= startLow + kClearance && high <= startHigh - kClearance);
    const float apart = std::sqrt(px * px + pz * pz);
    if (level && apart > reach) {
        const float away = -(px * mx + pz * mz) / apart;
        const float length = std::sqrt(mm + motion.y * motion.y);
        if (away > kAway * length) return false;
    }
    return true;
}

SweepOutcome sweepBeside(const UprightCapsule& mover, const Vec3& motion, const UprightCapsule& other,
                         CapsuleContact& contact) {
    // Side by side at both ends of the motion is side by side throughout (the shared stretch of
    // height changes linearly between them).
    const float otherLow = other.center.y - other.halfSegment;
    const float otherHigh = other.center.y + other.halfSegment;
    auto shared = [&](float rise) {
        const float low = std::max(mover.center.y - mover.halfSegment + rise, otherLow);
        const float high = std::min(mover.center.y + mover.halfSegment + rise, otherHigh);
        return high - low;
    };
    if (shared(0) <= kClearance || shared(motion.y) <= kClearance) return SweepOutcome::Unsolved;
    const float px = other.center.x - mover.center.x, pz = other.center.z - mover.center.z;
    const float apart = std::sqrt(px * px + pz * pz);
    const float reach = mover.radius + other.radius;
    if (apart <= reach) return SweepOutcome::Unsolved; // overlapping: the general sweep parts them
    const float mx = motion.x, mz = motion.z;
    const float closing = px * mx + pz * mz; // how fast the gap closes, times `apart`
    if (closing <= 1.1920929e-7f * apart) return SweepOutcome::Miss;
    // The first root of |P - tM| = reach.
    const float mm = mx * mx + mz * mz;
    const float disc = closing * closing - mm * (apart * apart - reach * reach);
    if (disc < 0) return SweepOutcome::Miss;
    const float t = std::max(0.0f, (closing - std::sqrt(disc)) / mm);
    if (t >= 1 - 1e-4f) return SweepOutcome::Miss; // touches only as the motion ends
    const float nx = t * mx - px, nz = t * mz - pz;
    const float nl = std::sqrt(nx * nx + nz * nz);
    contact.fraction = t;
    contact.normal = Vec3(nx / nl, 0, nz / nl);
    const float low = std::max(mover.center.y - mover.halfSegment + t * motion.y, otherLow);
    const float high = std::min(mover.center.y + mover.halfSegment + t * motion.y, otherHigh);
    contact.point = Vec3(other.center.x, (low + high) * 0.5f, other.center.z) + contact.normal * other.radius;
    return SweepOutcome::Hit;
}

} // namespace engine
