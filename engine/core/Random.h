#pragma once
// The game's random source: uniform draws, seedable so tests and automation are repeatable.
#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive);
    static float value(); // [0, 1]
    static void seed(uint64_t seed);
    static std::mt19937_64& generator();
};

} // namespace engine
