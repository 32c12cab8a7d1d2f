/*
 * Holds the frame cap in one process-wide atomic and derives each frame's remaining wait from it.
 */
#include "engine/core/FrameRate.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::atomic<int> g_target{0};
}

int FrameRate::target() {
    return g_target.load();
}

void FrameRate::setTarget(int framesPerSecond) {
    g_target.store(std::max(framesPerSecond, 0));
}

double FrameRate::waitAfter(double elapsedSeconds) {
    const int fps = target();
    if (fps <= 0) return 0;
    // At 50 a frame has 0.02 s: after 0.015 the wait is 0.005, after 0.03 it is 0.
    return std::max(0.0, 1.0 / fps - elapsedSeconds);
}

} // namespace engine
