#pragma once
// How a displayed frame's real time becomes game ticks when frames come slowly. One long tick would
// hold back everything that acts at most once a tick (a routine waiting 0.05 s, an objective typed a
// letter a time), and the game would run slower than the clock. So the frame is cut into equal ticks
// no longer than `longestTick`, at most `mostTicks` of them; only a stall longer than all of those
// together (a tab in the background, a breakpoint) loses time, so the game never leaps forward.
namespace engine {

struct FrameSteps {
    int count = 1;      // ticks to run this frame (only the last one draws)
    double each = 0;    // the game seconds of each tick
};

inline constexpr double kLongestTick = 1.0 / 30;
inline constexpr int kMostTicks = 8; // real time down to 3.75 frames a second
inline constexpr double kTickSlack = 1.02;

constexpr FrameSteps frameSteps(double elapsed, double longestTick = kLongestTick, int mostTicks = kMostTicks) {
    if (!(elapsed > 0)) return {1, 0}; // also a NaN
    const double most = longestTick * mostTicks;
    if (elapsed > most) elapsed = most;
    int count = 1;
    // A frame a hair longer than a tick (a 30 fps frame measured at 33.9 ms) is still one tick.
    while (count < mostTicks && elapsed > longestTick * count * kTickSlack) ++count;
    return {count, elapsed / count};
}

} // namespace engine
