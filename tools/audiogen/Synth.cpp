/*
 * Makes and shapes buffers of samples at kRate frames per second. Oscillators take a phase in
 * turns and envelopes a time in seconds, and each returns one value to multiply or add per sample.
 * The filters, normalise, mixInto and fadeTail then change a whole buffer in place.
 */
#include "tools/audiogen/Synth.h"

#include <algorithm>
#include <cmath>

namespace audiogen {

namespace {
constexpr double kTau = 6.283185307179586;
}

int frames(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}
Buffer silence(double seconds) {
    return Buffer(static_cast<size_t>(frames(seconds)), 0.0f);
}

float Noise::next() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The state is never zero, so the quotient lies above 0 and below 2, and the result stays
    // within -1 to 1.
    return static_cast<float>(state_ / 2147483648.0 - 1.0);
}

float sine(double phase) {
    return static_cast<float>(std::sin(kTau * phase));
}
float square(double phase) {
    return phase - std::floor(phase) < 0.5 ? 1.0f : -1.0f;
}
float triangle(double phase) {
    const double p = phase - std::floor(phase);
    // Rises from -1 at p = 0 to 1 at p = 0.5, then falls through 0 at p = 0.75.
    return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
}
float saw(double phase) {
    return static_cast<float>(2 * (phase - std::floor(phase)) - 1);
}

float decay(double t, double tau) {
    return static_cast<float>(std::exp(-t / tau));
}
float attack(double t, double seconds) {
    return seconds <= 0 ? 1.0f : static_cast<float>(std::min(1.0, t / seconds));
}

void lowPass(Buffer& b, double cutoffHz) {
    const double a = 1 - std::exp(-kTau * cutoffHz / kRate);
    double y = 0;
    for (float& s : b) {
        y += a * (s - y);
        s = static_cast<float>(y);
    }
}

void highPass(Buffer& b, double cutoffHz) {
    // What the low-pass keeps is subtracted from the input, which leaves the high part.
    Buffer low = b;
    lowPass(low, cutoffHz);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] -= low[i];
}

void normalise(Buffer& b, float peak) {
    float m = 0;
    for (float s : b)
        m = std::max(m, std::abs(s));
    // A silent or empty buffer is left alone, which also avoids dividing by zero.
    if (m <= 0) return;
    for (float& s : b)
        s *= peak / m;
}

void mixInto(Buffer& dst, const Buffer& src, int at, float gain) {
    for (size_t i = 0; i < src.size(); ++i) {
        const size_t j = static_cast<size_t>(at) + i;
        // Samples past the end of dst are dropped; the buffer does not grow.
        if (j >= dst.size()) break;
        dst[j] += src[i] * gain;
    }
}

void fadeTail(Buffer& b, double seconds) {
    const size_t n = std::min(b.size(), static_cast<size_t>(frames(seconds)));
    for (size_t k = 0; k < n; ++k)
        b[b.size() - 1 - k] *= static_cast<float>(k) / static_cast<float>(n);
}

double noteHz(int midi) {
    // Twelve steps double the pitch: note 69 gives 440 Hz and note 57 gives 220 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

} // namespace audiogen
