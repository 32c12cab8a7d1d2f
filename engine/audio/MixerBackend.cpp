// Plays voices on SDL2_mixer channels; every clip, music included, is a decoded chunk so several
// pieces of music can cross-fade.
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

namespace {

// Maps each voice handle straight to an SDL2_mixer channel number. A successful open has to come
// first; load and start then both go through chunkFor, so a file that loads is decoded once and
// its chunk stays in memory until the destructor. Loss of the output device arrives through an SDL
// event watch, which sets a flag for lost to report.
class MixerBackend : public AudioBackend {
  public:
    ~MixerBackend() override {
        // The watch holds a raw pointer to this object, so it goes before anything else is torn
        // down.
        SDL_DelEventWatch(&MixerBackend::watch, this);
        if (!opened_) return;
        Mix_HaltChannel(-1);
        // Chunks are freed after playback has stopped and while the mixer is still open.
        for (auto& [file, chunk] : chunks_)
            Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open(std::string& why) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
            return false;
        }
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            why = Mix_GetError();
            // SDL counts subsystem starts, so a failed open gives back the one taken above; the
            // destructor skips it while opened_ is false.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(channels_);
        opened_ = true;
        SDL_AddEventWatch(&MixerBackend::watch, this);
        return true;
    }

    bool lost() const override { return lost_; }

    double load(const std::string& file) override {
        Mix_Chunk* chunk = chunkFor(file);
        if (!chunk) return -1;
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
        if (frameBytes <= 0 || freq <= 0) return -1;
        // The decoded chunk is in the output's format, not the file's, hence the query. At 44100
        // Hz, 16-bit stereo, a frame is 4 bytes: 352800 bytes make 88200 frames, or 2 seconds.
        return static_cast<double>(chunk->alen / static_cast<Uint32>(frameBytes)) / freq;
    }

    int start(const std::string& file, bool loop) override {
        Mix_Chunk* chunk = chunkFor(file);
        if (!chunk) return -1;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        // Doubles the channels from 32 up to 256 and tries once more; at 256 a failed start is
        // returned as -1.
        if (channel < 0 && channels_ < 256) {
            channels_ *= 2;
            Mix_AllocateChannels(channels_);
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        // A channel keeps the balance of the voice it played before.
        if (channel >= 0) Mix_SetPanning(channel, 255, 255);
        return channel;
    }

    void setVolume(int handle, float volume) override {
        if (handle >= 0) Mix_Volume(handle, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    }
    void setPan(int handle, float pan) override {
        if (handle < 0) return;
        // Constant power: the sound keeps its loudness as it moves across.
        const double a = (std::clamp(pan, -1.0f, 1.0f) + 1) * 0.25 * 3.14159265358979;
        // The angle runs from 0 (left) to a quarter turn (right). Centre gives 255 on both sides,
        // the same as the reset in start; a pan of 0.5 gives 138 left and 255 right, where the cap
        // applies.
        const auto level = [](double g) { return static_cast<Uint8>(std::lround(std::min(1.0, g * 1.41421356) * 255)); };
        Mix_SetPanning(handle, level(std::cos(a)), level(std::sin(a)));
    }
    void stop(int handle) override {
        if (handle >= 0) Mix_HaltChannel(handle);
    }
    bool sounding(int handle) const override { return handle >= 0 && Mix_Playing(handle) != 0; }
    bool keepsTime() const override { return true; }

  private:
    // Sees every event as it is queued, so the loss is noticed whoever reads the queue.
    static int SDLCALL watch(void* self, SDL_Event* e) {
        // Losing a microphone doesn't count. Nothing here clears the flag, so the backend stays
        // lost until it is replaced.
        if (e->type == SDL_AUDIODEVICEREMOVED && !e->adevice.iscapture) static_cast<MixerBackend*>(self)->lost_ = true;
        return 0;
    }

    Mix_Chunk* chunkFor(const std::string& file) {
        if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        // A failed load is not remembered, so the next request tries the file again.
        if (chunk) chunks_[file] = chunk;
        return chunk;
    }

    bool opened_ = false;
    bool lost_ = false;
    int channels_ = 32;
    std::map<std::string, Mix_Chunk*> chunks_;
};

} // namespace

std::unique_ptr<AudioBackend> makeMixerBackend(std::string& why) {
    auto backend = std::make_unique<MixerBackend>();
    if (!backend->open(why)) return nullptr;
    return backend;
}

} // namespace engine
