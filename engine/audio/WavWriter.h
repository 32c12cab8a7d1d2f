#pragma once
// Writes 16-bit PCM WAV files: the game's generated clips and test clips.
#include <string>
#include <vector>

namespace engine {

// Samples in -1..1 (clipped), interleaved when `channels` > 1. False when the file can't be written.
bool writeWav(const std::string& file, const std::vector<float>& samples, int sampleRate, int channels = 1);

} // namespace engine
