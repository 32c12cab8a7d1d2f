// The silent device: reads clip lengths and plays nothing; the audio device's own clock ends voices.
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

namespace engine {

namespace {

// Measures WAV files and hands out handles without making a sound. Handles count up from 0, so a
// start never reports the failure value -1. With keepsTime false, the constant answer of sounding
// carries no information about when a voice ends.
class SilentBackend : public AudioBackend {
  public:
    double load(const std::string& file) override {
        SDL_AudioSpec wav;
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        if (!SDL_LoadWAV(file.c_str(), &wav, &buffer, &bytes)) return -1;
        SDL_FreeWAV(buffer);
        const int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
        if (frameBytes <= 0 || wav.freq <= 0) return -1;
        // For example, 88200 bytes of 16-bit mono at 44100 Hz are 44100 frames, one second.
        return static_cast<double>(bytes / static_cast<Uint32>(frameBytes)) / wav.freq;
    }
    int start(const std::string&, bool) override { return next_++; }
    void setVolume(int, float) override {}
    void stop(int) override {}
    bool sounding(int) const override { return true; }
    bool keepsTime() const override { return false; }

  private:
    int next_ = 0;
};

} // namespace

std::unique_ptr<AudioBackend> makeSilentBackend() {
    return std::make_unique<SilentBackend>();
}

} // namespace engine
