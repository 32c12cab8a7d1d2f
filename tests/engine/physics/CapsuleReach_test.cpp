#include "engine/physics/CapsuleReach.h"

#include <gtest/gtest.h>

namespace {

using engine::UprightCapsule;
using engine::Vec3;

// A soldier-sized capsule (1.8 m tall, 0.4 m wide) standing at the origin.
const UprightCapsule kMover{Vec3(0, 0.9f, 0), 0.5f, 0.4f};

UprightCapsule soldierAt(float x, float z) {
    return {Vec3(x, 0.9f, z), 0.5f, 0.4f};
}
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
    for (const Case& c : cases)
        EXPECT_EQ(engine::mayMeet(kMover, c.motion, c.other), c.mayMeet) << c.what;
}

} // namespace
