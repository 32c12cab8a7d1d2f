/*
 * Provides a wrapping pixel canvas, repeating value noise and a seeded number generator, so equal
 * seeds give equal pictures. Drawing goes through Image::at, and rgba turns the float colours into
 * bytes at the end. In Noise, lattice hashes a grid point, value blends the four points around a
 * position, and fbm sums octaves of value.
 */
#include "tools/texgen/Image.h"

#include <algorithm>
#include <cmath>

namespace texgen {

Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb hex(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 255) / 255.f, static_cast<float>((rgb >> 8) & 255) / 255.f,
            static_cast<float>(rgb & 255) / 255.f};
}

Rgb scale(Rgb c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}

Rgb& Image::at(int x, int y) {
    // C++ remainders keep the sign of the dividend, so the size is added and reduced again: with
    // size 256, x = -1 gives 255.
    x = ((x % size_) + size_) % size_;
    y = ((y % size_) + size_) % size_;
    return px_[static_cast<size_t>(y * size_ + x)];
}

std::vector<uint8_t> Image::rgba() const {
    std::vector<uint8_t> out;
    out.reserve(px_.size() * 4);
    // Scaled colours can pass 1, so they are clamped before the cast; 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    for (const Rgb& c : px_) {
        out.push_back(byte(c.r));
        out.push_back(byte(c.g));
        out.push_back(byte(c.b));
        out.push_back(255);
    }
    return out;
}

void Image::fill(Rgb c) {
    std::fill(px_.begin(), px_.end(), c);
}

void Image::rect(int x, int y, int w, int h, Rgb c) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            at(x + i, y + j) = c;
}

Noise::Noise(uint32_t seed) : seed_(seed) {}

float Noise::lattice(int x, int y, int period) const {
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    uint32_t h =
        seed_ * 374761393u + static_cast<uint32_t>(x) * 668265263u + static_cast<uint32_t>(y) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

float Noise::value(float x, float y, int period) const {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = lattice(x0, y0, period), b = lattice(x0 + 1, y0, period);
    const float c = lattice(x0, y0 + 1, period), d = lattice(x0 + 1, y0 + 1, period);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float Noise::fbm(float u, float v, int cells, int octaves) const {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // The period doubles with the frequency (4, 8, 16 from 4 cells), so u = 0 and u = 1 meet
        // the same lattice points. At least one octave is needed, or norm stays 0.
        const int period = cells << o;
        sum += amp * value(u * static_cast<float>(period), v * static_cast<float>(period), period);
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

float Random::next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    // Dividing by 2^24 keeps the result below 1, which below() needs to stay under n.
    return static_cast<float>(s_ & 0xffffff) / static_cast<float>(0x1000000);
}

} // namespace texgen
