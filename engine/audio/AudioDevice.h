#pragma once
// The engine's audio output: voices (one playing clip each) with a gain, under the master output
// volume that scales everything the application plays. It plays through SDL2_mixer in a window;
// headless, when no audio device can be opened or with --audio off, a silent device takes its place
// that keeps every voice's state (gain, loop, position, end) exactly as the mixer would, so tests and
// automation can read it.
#include "engine/audio/AudioClip.h"
#include "engine/core/System.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

using VoiceId = uint64_t; // 0: no voice

// What actually makes the sound; the silent device and SDL2_mixer implement it.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Loads a clip (cached); its length in seconds, or a negative value when it can't be read.
    virtual double load(const std::string& file) = 0;
    // Starts a loaded clip; a backend handle, or -1 when nothing could be started.
    virtual int start(const std::string& file, bool loop) = 0;
    virtual void setVolume(int handle, float volume) = 0; // 0..1, master included
    // Balance between the speakers: -1 left only, 0 centre, 1 right only.
    virtual void setPan(int /*handle*/, float /*pan*/) {}
    virtual void stop(int handle) = 0;
    // Whether the handle is still sounding; asked only of a backend that keeps time.
    virtual bool sounding(int handle) const = 0;
    // True when the backend knows when its voices end; otherwise the device's clock ends them.
    virtual bool keepsTime() const = 0;
    // The output device went away (headphones unplugged, the sound server restarted).
    virtual bool lost() const { return false; }
};

class AudioDevice : public System {
  public:
    explicit AudioDevice(Runtime& rt);
    ~AudioDevice() override;

    // The running game's device; null when no runtime exists.
    static AudioDevice* current();

    bool silent() const { return silent_; }

    float masterVolume() const { return master_; }
    void setMasterVolume(float volume);

    // Length of a clip in seconds; negative when it can't be read (written to the log once).
    double clipLength(const AudioClip& clip);

    // Starts a clip at a gain (0..1, the master volume comes on top). 0 when it can't be played.
    VoiceId play(const AudioClip& clip, float gain, bool loop);
    void setGain(VoiceId voice, float gain);
    // Places a voice between the speakers, -1 (left) to 1 (right); 0 for an ended voice.
    void setPan(VoiceId voice, float pan);
    float pan(VoiceId voice) const;
    float gain(VoiceId voice) const;       // as set; 0 for an ended voice
    float outputGain(VoiceId voice) const; // gain × master volume: what reaches the speakers
    void stop(VoiceId voice);
    bool isPlaying(VoiceId voice) const;
    double position(VoiceId voice) const; // seconds played, wrapped for a looping voice
    int playingCount() const { return static_cast<int>(voices_.size()); }

    void afterUpdate() override;

    // After the output device went away: opens one again through `reopen` and plays the looping
    // voices (the music) on it from their start, dropping the short ones; when none opens, goes on
    // silently with every voice's state kept. Either way one log line says so. The frame loop calls
    // it with the mixer when the backend reports the loss.
    void recoverFromLostDevice(const std::function<std::unique_ptr<AudioBackend>(std::string& why)>& reopen);
    // Plays through another backend from now on (tests stand in for a device this way).
    void useBackend(std::unique_ptr<AudioBackend> backend, bool silent);

  private:
    struct Voice {
        std::string file;
        float gain = 1;
        float pan = 0;
        bool loop = false;
        double length = 0;
        double elapsed = 0;
        int handle = -1;
    };
    void apply(Voice& v);
    void reapEnded();

    Runtime& rt_;
    std::unique_ptr<AudioBackend> backend_;
    bool silent_ = true;
    float master_ = 1;
    VoiceId nextId_ = 1;
    std::map<VoiceId, Voice> voices_;
    std::map<std::string, double> lengths_;
};

// The silent device, also used by tests directly.
std::unique_ptr<AudioBackend> makeSilentBackend();
// SDL2_mixer; null (with the reason in `why`) when no audio device opens.
std::unique_ptr<AudioBackend> makeMixerBackend(std::string& why);

} // namespace engine
