#pragma once
// Small synthesis kit for the game's clips: oscillators, noise, envelopes and a one-pole filter.
#include <cstdint>
#include <vector>

namespace audiogen {

constexpr int kRate = 22050;

using Buffer = std::vector<float>;

Buffer silence(double seconds);
int frames(double seconds);

// Deterministic noise, so every build makes the same files.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float next(); // -1..1
  private:
    uint32_t state_;
};

float sine(double phase);   // phase in turns
float square(double phase); // band-unlimited; used quietly
float triangle(double phase);
float saw(double phase);

// Exponential decay from 1 with the given time to fall to 1/e.
float decay(double t, double tau);
// Linear attack then hold; 0..1.
float attack(double t, double seconds);

// One-pole low-pass over a buffer, cutoff in Hz.
void lowPass(Buffer& b, double cutoffHz);
void highPass(Buffer& b, double cutoffHz);
// Scales so the loudest sample reaches `peak`.
void normalise(Buffer& b, float peak);
// Adds `src` into `dst` from frame `at`, scaled.
void mixInto(Buffer& dst, const Buffer& src, int at, float gain = 1);

// Fades the last `seconds` to silence, so a clip never ends on a click.
void fadeTail(Buffer& b, double seconds);

double noteHz(int midi);

} // namespace audiogen
