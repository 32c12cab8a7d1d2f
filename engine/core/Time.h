#pragma once
// Game time: the time scale, the frame's delta in game time and unscaled, and the fixed physics step.

namespace engine {

class Time {
  public:
    static constexpr double fixedDeltaTime = 0.02;
    // Time scales above this are refused: a frame of game time stays a sane amount.
    static constexpr float maxTimeScale = 100;

    static float deltaTime();         // this frame's delta in game time (0 while the time scale is 0)
    static float unscaledDeltaTime(); // this frame's real delta
    static float timeScale();
    // Takes the scale within 0 to `maxTimeScale`; a value that is not a number changes nothing.
    static void setTimeScale(float scale);
    static double time();          // game time since start
    static double unscaledTime();  // real time since start
    static long long frameCount(); // frames run so far
    static bool inFixedStep();     // true while physics-step handlers run
};

struct TimeState {
    double delta = 0, unscaledDelta = 0, scale = 1, time = 0, unscaledTime = 0;
    long long frame = 0;
    bool inFixedStep = false;
};

} // namespace engine
