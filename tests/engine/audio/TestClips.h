#pragma once
// Silent WAV clips of a chosen length for audio tests, written under a test's assets folder.
#include "support/TempDir.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavWriter.h"

#include <string>
#include <vector>

namespace testclips {

// A clip of `seconds` at 1000 Hz (so lengths come out exact), as the asset "audio/NAME.wav".
inline engine::AudioClip writeClip(const testing_support::TempDir& assets, const std::string& name,
                                   double seconds) {
    assets.write("assets/audio/.keep", "");
    engine::AudioClip c;
    c.asset = "audio/" + name + ".wav";
    c.file = (assets.path() / "assets" / c.asset).string();
    engine::writeWav(c.file, std::vector<float>(static_cast<size_t>(seconds * 1000 + 0.5), 0.0f), 1000);
    return c;
}

} // namespace testclips
