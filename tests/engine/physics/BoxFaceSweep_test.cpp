/*
 * Runs engine::sweepOntoFace on a table of capsules, motions and rounded boxes and checks its
 * verdict: Hit, Miss or Unsolved. Small builders make the boxes and the soldier, the table pairs
 * them with a motion, and one loop sweeps each row. Contact data is compared for a Hit alone.
 * Unsolved rows are those where the capsule's core would not stay over a single face of the box's
 * core, or has already entered it.
 */
#include "engine/physics/BoxFaceSweep.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::RoundedBox;
using engine::UprightCapsule;
using engine::Vec3;

// A box as the physics world builds it from its outer half extents: the core plus a 4 cm rounding.
RoundedBox box(const Vec3& center, const Vec3& outerHalf) {
    RoundedBox b;
    b.center = center;
    b.margin = 0.04f;
    // The rounding comes out of the given size, so outer faces stay put: the wall's half width 5
    // becomes a core of 4.96. Each outer half extent must exceed 0.04.
    b.halfExtents = outerHalf - Vec3(b.margin);
    return b;
}

// A soldier-sized capsule (1.8 m tall, 0.4 m wide) whose feet are at `feet`.
UprightCapsule soldierAt(const Vec3& feet) {
    // Half segment 0.5 plus radius 0.4 puts the centre 0.9 above the feet.
    return {feet + Vec3(0, 0.9f, 0), 0.5f, 0.4f};
}

const RoundedBox kFloor = box(Vec3(0, -0.5f, 0), Vec3(25, 0.5f, 25));  // top at 0
const RoundedBox kWall = box(Vec3(0, 1, 3), Vec3(5, 1, 0.5f));         // near face at z 2.5
const RoundedBox kKerb = box(Vec3(0, 0.25f, 3), Vec3(5, 0.25f, 0.5f)); // a low wall a soldier overtops

// A floor tilted 20 degrees about x.
RoundedBox ramp() {
    RoundedBox b = box(Vec3(0, -0.5f, 0), Vec3(25, 0.5f, 25));
    const float c = std::cos(0.349066f), s = std::sin(0.349066f);
    // The two axes stay unit length and at right angles. The turn is about the box's centre at y
    // -0.5, so above the origin the top face lies at -0.5 + 0.5 / 0.9397 = 0.032, not at 0.
    b.axes[1] = Vec3(0, c, s);
    b.axes[2] = Vec3(0, -s, c);
    return b;
}

struct Case {
    const char* what;
    RoundedBox box;
    UprightCapsule mover;
    Vec3 motion;
    engine::SweepOutcome outcome;
    float fraction = 0;   // for a hit
    Vec3 normal{0, 0, 0}; // for a hit
    Vec3 point{0, 0, 0};  // for a hit
};

TEST(BoxFaceSweep, SolvesSweepsOverOneFaceExactlyAndLeavesEdgesAndCorners) {
    using enum engine::SweepOutcome;
    // A fraction is gap over closing speed: 0.1 / 0.2 = 0.5 for the first fall. A contact at
    // exactly 1 is a Miss. On the ramp the gap along the normal is 1.5 * 0.9397 - 0.5 - 0.4 =
    // 0.5095, and dividing by 0.9397 gives 0.5422.
    const Case cases[] = {
        {"falling onto the floor", kFloor, soldierAt(Vec3(0, 0.1f, 0)), Vec3(0, -0.2f, 0), Hit, 0.5f,
         Vec3(0, 1, 0), Vec3(0, 0, 0)},
        {"walking and falling onto the floor", kFloor, soldierAt(Vec3(0, 0.1f, 0)), Vec3(0.3f, -0.2f, 0), Hit,
         0.5f, Vec3(0, 1, 0), Vec3(0.15f, 0, 0)},
        {"standing on the floor, pressed down", kFloor, soldierAt(Vec3(0, 0.0005f, 0)), Vec3(0.1f, -0.05f, 0),
         Hit, 0, Vec3(0, 1, 0), Vec3(0, 0, 0)},
        {"standing on the floor, walking along it", kFloor, soldierAt(Vec3(0, 0, 0)), Vec3(0.1f, 0, 0), Miss},
        {"jumping off the floor", kFloor, soldierAt(Vec3(0, 0, 0)), Vec3(0, 0.2f, 0), Miss},
        {"falling, the step ends short of the floor", kFloor, soldierAt(Vec3(0, 0.1f, 0)), Vec3(0, -0.05f, 0),
         Miss},
        {"falling, the step ends just as it lands", kFloor, soldierAt(Vec3(0, 0.1f, 0)), Vec3(0, -0.1f, 0),
         Miss},
        {"sunk into the floor up to the core", kFloor, soldierAt(Vec3(0, -0.6f, 0)), Vec3(0, -0.05f, 0),
         Unsolved},
        {"walking into a wall", kWall, soldierAt(Vec3(0, 0, 1.6f)), Vec3(0, 0, 1), Hit, 0.5f, Vec3(0, 0, -1),
         Vec3(0, 0.9f, 2.5f)},
        {"walking into a wall at a slant", kWall, soldierAt(Vec3(0, 0, 1.6f)), Vec3(0.5f, -0.05f, 1), Hit,
         0.5f, Vec3(0, 0, -1), Vec3(0.25f, 0.875f, 2.5f)},
        {"walking along a wall", kWall, soldierAt(Vec3(0, 0, 2.05f)), Vec3(1, 0, 0), Miss},
        {"beside the wall's end", kWall, soldierAt(Vec3(5.1f, 0, 1.6f)), Vec3(0, 0, 1), Unsolved},
        {"walking round the wall's end before reaching it", kWall, soldierAt(Vec3(4.5f, 0, 1.6f)),
         Vec3(1, 0, 1), Unsolved},
        {"walking into a wall lower than his waist", kKerb, soldierAt(Vec3(0, 0, 1.6f)), Vec3(0, 0, 1),
         Unsolved},
        {"falling onto a ramp", ramp(), soldierAt(Vec3(0, 0.6f, 0)), Vec3(0, -1, 0), Hit, 0.5422f,
         Vec3(0, 0.9397f, 0.3420f), Vec3(0, 0.0819f, -0.1368f)},
    };
    for (const Case& c : cases) {
        engine::CapsuleContact contact;
        // The outcome is asserted first because the contact is compared for a Hit alone; a wrong
        // outcome ends the whole test.
        ASSERT_EQ(engine::sweepOntoFace(c.mover, c.motion, c.box, contact), c.outcome) << c.what;
        if (c.outcome != Hit) continue;
        EXPECT_NEAR(contact.fraction, c.fraction, 1e-3f) << c.what;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(contact.normal[i], c.normal[i], 1e-3f) << c.what;
            EXPECT_NEAR(contact.point[i], c.point[i], 1e-3f) << c.what;
        }
    }
}

} // namespace
