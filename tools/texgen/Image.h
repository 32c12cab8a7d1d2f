#pragma once
// A small RGB canvas and tileable noise for the game's generated textures.
#include <cstdint>
#include <string>
#include <vector>

namespace texgen {

struct Rgb {
    float r = 0, g = 0, b = 0;
};
Rgb mix(Rgb a, Rgb b, float t);
Rgb hex(uint32_t rgb);
Rgb scale(Rgb c, float k);

class Image {
  public:
    explicit Image(int size) : size_(size), px_(static_cast<size_t>(size * size)) {}
    int size() const { return size_; }
    Rgb& at(int x, int y); // wraps around, so shapes drawn over an edge tile
    std::vector<uint8_t> rgba() const;
    void fill(Rgb c);
    void rect(int x, int y, int w, int h, Rgb c);

  private:
    int size_;
    std::vector<Rgb> px_;
};

// Value noise that repeats every `period` lattice cells, so it tiles across the texture.
class Noise {
  public:
    explicit Noise(uint32_t seed);
    float value(float x, float y, int period) const; // 0..1
    // Octaves of value noise at 0..1 texture coordinates, starting at `cells` cells across.
    float fbm(float u, float v, int cells, int octaves) const;

  private:
    float lattice(int x, int y, int period) const;
    uint32_t seed_;
};

// Deterministic random numbers, so each build writes the same files.
class Random {
  public:
    explicit Random(uint32_t seed) : s_(seed ? seed : 1) {}
    float next(); // 0..1
    int below(int n) { return static_cast<int>(next() * static_cast<float>(n)) % n; }

  private:
    uint32_t s_;
};

} // namespace texgen
