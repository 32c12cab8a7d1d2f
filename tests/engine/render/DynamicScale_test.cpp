// The render scale that follows the frame time: sequences of frame times and the scale they lead to,
// and that it settles under a load that eases as the scale drops.
#include "engine/render/DynamicScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::DynamicScale;

namespace {

constexpr double kTarget = 1.0 / 60;

struct FrameRun {
    int frames;
    double seconds; // each frame's time
};

float play(DynamicScale& d, const std::vector<FrameRun>& runs) {
    for (const FrameRun& r : runs)
        for (int i = 0; i < r.frames; ++i)
            d.update(r.seconds, kTarget);
    return d.scale();
}

} // namespace

TEST(DynamicScale, FrameTimeSequencesAndTheScaleTheyLeadTo) {
    const int w = DynamicScale::kWindow;
    const struct {
        const char* what;
        float ceiling;
        std::vector<FrameRun> runs;
        float scale;
    } cases[] = {
        {"on time all along stays at the ceiling", 1, {{600, 0.016}}, 1},
        {"on time never climbs above a lower ceiling", 0.5f, {{600, 0.010}}, 0.5f},
        {"half a second of long frames drops one step", 1, {{w, 0.030}}, 0.9f},
        {"a window not yet full changes nothing", 1, {{w - 1, 0.030}}, 1},
        {"long frames for ten seconds stop at the floor", 1, {{600, 0.050}}, DynamicScale::kFloor},
        {"a few long frames in a window on time do not drop it", 1, {{3, 0.040}, {w - 3, 0.015}}, 1},
        {"after a drop, two seconds on time are not enough to climb", 1,
         {{w, 0.030}, {w * DynamicScale::kRaiseAfter, 0.015}}, 0.9f},
        {"after a drop, four seconds on time climb a small step", 1,
         {{w, 0.030}, {w * DynamicScale::kRaiseAfterDrop, 0.015}}, 0.95f},
        {"a little over the frame time neither drops nor climbs", 1, {{w, 0.030}, {1200, 0.0185}}, 0.9f},
        {"a window in between breaks a run of windows on time", 1,
         {{w, 0.030}, {w * 7, 0.015}, {w, 0.0185}, {w * 7, 0.015}}, 0.9f},
        {"stalls (a load, a hidden tab) are left out", 1, {{200, 0.6}}, 1},
        {"nonsense frame times are left out", 1, {{100, 0}, {100, -1}, {100, NAN}}, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        DynamicScale d(k.ceiling);
        EXPECT_NEAR(play(d, k.runs), k.scale, 1e-5);
    }
}

TEST(DynamicScale, TheCeilingIsKeptBetweenTheFloorAndTheScreensResolution) {
    const struct {
        float asked, ceiling;
    } cases[] = {{2, 1}, {0.75f, 0.75f}, {0.2f, DynamicScale::kFloor}, {NAN, 1}};
    for (const auto& k : cases) {
        DynamicScale d;
        d.reset(k.asked);
        EXPECT_FLOAT_EQ(d.ceiling(), k.ceiling) << k.asked;
        EXPECT_FLOAT_EQ(d.scale(), k.ceiling) << k.asked;
    }
    // A reset after a drop starts again at the ceiling.
    DynamicScale d(1);
    play(d, {{600, 0.05}});
    d.reset(0.8f);
    EXPECT_FLOAT_EQ(d.scale(), 0.8f);
}

TEST(DynamicScale, SettlesUnderALoadThatEasesAsTheScaleDrops) {
    // A device whose frame costs 4 ms plus 30 ms for the full-size world (which goes with the
    // scale's square): it cannot keep 60 frames a second above a scale of about 0.67.
    DynamicScale d(1);
    int changes = 0;
    float last = d.scale();
    for (int frame = 0; frame < 60 * 60; ++frame) {
        const double seconds = 0.004 + 0.030 * d.scale() * d.scale();
        d.update(seconds, kTarget);
        if (d.scale() != last && frame >= 60 * 30) ++changes;
        last = d.scale();
    }
    EXPECT_EQ(changes, 0) << "still moving in the last half minute, at " << d.scale();
    const double settled = 0.004 + 0.030 * d.scale() * d.scale();
    EXPECT_LE(settled, kTarget * DynamicScale::kSlow);
    EXPECT_GT(d.scale(), 0.55f) << "dropped further than the load asks";
}
