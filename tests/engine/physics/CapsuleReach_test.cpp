/*
 * Checks two capsule-against-capsule queries with one fixed mover at the origin. engine::mayMeet
 * is a cautious filter: false has to be certain, while true may still turn out to be a miss.
 * engine::sweepBeside gives the exact contact when the two stand side by side, and answers
 * Unsolved for overlaps or cores that do not stay level. Each query has its own table and loop,
 * and the rows differ in the neighbour and the motion.
 */
#include "engine/physics/CapsuleReach.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::UprightCapsule;
using engine::Vec3;

// A soldier-sized capsule (1.8 m tall, 0.4 m wide) standing at the origin.
const UprightCapsule kMover{Vec3(0, 0.9f, 0), 0.5f, 0.4f};

UprightCapsule soldierAt(float x, float z) {
    return {Vec3(x, 0.9f, z), 0.5f, 0.4f};
}
// A half segment of 0 shrinks the core to a point, which makes the capsule a sphere; it touches
// the mover at a core distance of 0.4 + 0.15 = 0.55.
UprightCapsule headAt(const Vec3& at) {
    return {at, 0, 0.15f};
}

struct Case {
    const char* what;
    UprightCapsule other;
    Vec3 motion;
    bool mayMeet;
};

TEST(CapsuleReach, RulesOutOnlyNeighboursItCertainlyMisses) {
    // Two soldiers touch when their axes are 0.8 apart. At 0.805 the filter must still say true
    // unless the motion clearly leads away, while at 0.83 walking alongside is ruled out. The
    // far-end row passes on the end position: from (0, 1) to (0.5, 1.5) is 0.707, less than 0.8.
    const Case cases[] = {
        {"walking into a neighbour close ahead", soldierAt(0, 0.85f), Vec3(0, 0, 0.1f), true},
        {"a neighbour ahead, out of a short step's reach", soldierAt(0, 2), Vec3(0, 0, 0.1f), false},
        {"a neighbour ahead, within a long step's reach", soldierAt(0, 1.5f), Vec3(0, 0, 1), true},
        {"walking past a neighbour clear to the side", soldierAt(1, 0.5f), Vec3(0, 0, 1), false},
        {"walking past a neighbour barely to the side", soldierAt(0.805f, 0.5f), Vec3(0, 0, 1), true},
        {"the step's far end reaching a neighbour", soldierAt(0.5f, 1.5f), Vec3(0, 0, 1), true},
        {"touching, and walking away", soldierAt(0, 0.805f), Vec3(0.02f, -0.02f, -0.1f), false},
        {"touching, and walking along him", soldierAt(0, 0.805f), Vec3(0.1f, -0.02f, 0), true},
        {"touching, and leaving him too slightly to be sure", soldierAt(0, 0.805f), Vec3(0.1f, 0, -1e-6f), true},
        {"touching, and only falling", soldierAt(0, 0.805f), Vec3(0, -0.02f, 0), true},
        {"a few centimetres off, and walking along him", soldierAt(0, 0.83f), Vec3(0.1f, -0.02f, 0), false},
        {"overlapping, and walking away (the sweep parts them)", soldierAt(0, 0.5f), Vec3(0, 0, -0.1f), true},
        {"a neighbour standing on a roof above", UprightCapsule{Vec3(0.3f, 3.5f, 0), 0.5f, 0.4f},
         Vec3(0, -0.02f, 0.1f), false},
        {"jumping up into a neighbour above", UprightCapsule{Vec3(0.3f, 2.8f, 0), 0.5f, 0.4f}, Vec3(0, 0.5f, 0),
         true},
        {"a head clear above", headAt(Vec3(0, 2.5f, 0.3f)), Vec3(0, -0.02f, 0.1f), false},
        {"a head beside, walking away", headAt(Vec3(0, 1, 0.555f)), Vec3(0, 0, -0.1f), false},
        {"a head beside, walking into it", headAt(Vec3(0, 1, 0.6f)), Vec3(0, 0, 0.1f), true},
        // Level with the end of the mover's core the contact may tilt, so leaving it is not certain.
        {"a head level with the core's end, walking away", headAt(Vec3(0, 1.4f, 0.555f)), Vec3(0, 0, -0.1f), true},
    };
    // One mismatch does not stop the loop, so a run reports all the rows that fail.
    for (const Case& c : cases)
        EXPECT_EQ(engine::mayMeet(kMover, c.motion, c.other), c.mayMeet) << c.what;
}

struct SweepCase {
    const char* what;
    UprightCapsule other;
    Vec3 motion;
    engine::SweepOutcome outcome;
    float fraction = 0;       // for a hit
    Vec3 normal{0, 0, 0};     // for a hit
};

TEST(CapsuleReach, SolvesSweepsBesideANeighbourExactlyAndLeavesTheRest) {
    using enum engine::SweepOutcome;
    // The glancing row touches when the z offset is sqrt(0.8² - 0.4²) = 0.6928, after 0.3072 of
    // the 0.5 step, hence 0.6144; the normal is (-0.4, 0, -0.6928) / 0.8. In the last row the
    // cores would still overlap in height at the touch, but the full rise of 1.2 exceeds the 1.0
    // they share, so the answer is Unsolved.
    const SweepCase cases[] = {
        {"head on, half a step away", soldierAt(0, 0.85f), Vec3(0, 0, 0.1f), Hit, 0.5f, Vec3(0, 0, -1)},
        {"glancing off his side", soldierAt(0.4f, 1), Vec3(0, 0, 0.5f), Hit, 0.6144f, Vec3(-0.5f, 0, -0.866f)},
        {"touching, and pushing into him", soldierAt(0, 0.8001f), Vec3(0, -0.02f, 0.1f), Hit, 0.001f,
         Vec3(0, 0, -1)},
        {"walking past clear of him", soldierAt(1, 0.5f), Vec3(0, 0, 1), Miss},
        {"the step ends just as it touches", soldierAt(0, 0.9f), Vec3(0, 0, 0.1f), Miss},
        {"walking away", soldierAt(0, 0.85f), Vec3(0, 0, -0.1f), Miss},
        {"overlapping him", soldierAt(0, 0.6f), Vec3(0, 0, 0.1f), Unsolved},
        {"he stands on a roof above", UprightCapsule{Vec3(0, 2.0f, 0.85f), 0.5f, 0.4f}, Vec3(0, 0, 0.1f),
         Unsolved},
        {"jumping up past his top", soldierAt(0, 0.85f), Vec3(0, 1.2f, 0.1f), Unsolved},
    };
    for (const SweepCase& c : cases) {
        engine::CapsuleContact contact;
        // Outcome before contact: the fields below are compared for a Hit alone.
        ASSERT_EQ(engine::sweepBeside(kMover, c.motion, c.other, contact), c.outcome) << c.what;
        if (c.outcome != Hit) continue;
        EXPECT_NEAR(contact.fraction, c.fraction, 1e-3f) << c.what;
        EXPECT_NEAR(contact.normal.x, c.normal.x, 1e-3f) << c.what;
        // Side contacts push level, so y is expected to be 0 even in the row that also moves down.
        EXPECT_NEAR(contact.normal.y, c.normal.y, 1e-3f) << c.what;
        EXPECT_NEAR(contact.normal.z, c.normal.z, 1e-3f) << c.what;
        // The point lies on his surface, level with both cores.
        const Vec3 d = contact.point - c.other.center;
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.z * d.z), c.other.radius, 1e-3f) << c.what;
        // Beyond half a segment from his centre the point would lie on a rounded cap, where the
        // radius check above no longer describes the surface.
        EXPECT_LE(std::abs(d.y), c.other.halfSegment) << c.what;
    }
}

} // namespace
