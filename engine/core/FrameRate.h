#pragma once
// The frame-rate cap of windowed play: the frame loop waits out what is left of a frame's share of a
// second before starting the next one. 0 means no cap (the display's refresh paces the loop).
namespace engine {

class FrameRate {
  public:
    static int target();
    static void setTarget(int framesPerSecond); // negative values mean no cap
    // How long to wait before the next frame, when the frame so far took `elapsedSeconds`.
    static double waitAfter(double elapsedSeconds);
};

} // namespace engine
