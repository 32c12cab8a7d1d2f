#pragma once
// The render scale that follows the frame time, as a share of the quality tier's own scale: it drops
// a step as soon as a half second of frames runs long, and climbs a smaller step only after two
// seconds of frames on time (four after a drop), so it settles instead of swinging between two
// scales. It stays between a floor (half the tier's resolution a side) and a ceiling. Stalls (a load,
// a tab in the background) say nothing of the drawing and are left out.
namespace engine {

class DynamicScale {
  public:
    static constexpr float kFloor = 0.5f;
    static constexpr int kWindow = 30;        // frames judged together
    static constexpr float kSlow = 1.2f;      // a window this much over the frame time aimed at is slow
    static constexpr float kOnTime = 1.05f;   // and one within this is on time
    static constexpr int kRaiseAfter = 4;     // windows on time before a climb
    static constexpr int kRaiseAfterDrop = 8; // the same just after a drop
    static constexpr float kDown = 0.1f, kUp = 0.05f;
    static constexpr double kStall = 0.25; // seconds: a longer frame is not counted

    explicit DynamicScale(float ceiling = 1) { reset(ceiling); }

    // Starts again at the ceiling, which a tier or a screen change moved.
    void reset(float ceiling);
    // Takes a frame's time and the frame time aimed at (both in seconds); the scale for the next frame.
    float update(double frameSeconds, double targetSeconds);
    float scale() const { return scale_; }
    float ceiling() const { return ceiling_; }

  private:
    float ceiling_ = 1, scale_ = 1;
    double sum_ = 0;
    int frames_ = 0;
    int onTime_ = 0;
    int raiseAfter_ = kRaiseAfter;
};

} // namespace engine
