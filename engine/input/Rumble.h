#pragma once
// Shakes the game controllers that can (a shot, a hit, a hit taken), and in the browser the phone
// itself where it can vibrate (the Vibration API, Android) for as long. Strengths 0 to 1 for the
// low- and high-frequency motors; a controller without motors ignores it. The last request is kept, so
// headless runs and tests can read what was asked.
namespace engine {

struct RumbleRequest {
    float low = 0, high = 0;
    int milliseconds = 0;
    long long frame = -1; // the frame it was asked in; -1 never
};

void rumble(float low, float high, int milliseconds);
const RumbleRequest& lastRumble();

} // namespace engine
