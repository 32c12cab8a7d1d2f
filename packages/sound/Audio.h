#pragma once
// One audio the sound manager plays: a music, a sound effect or an interface sound, with its own
// volume and fades. The sound manager hands out shared handles, so a handle kept after the audio has
// ended stays valid and reads as not playing.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"

namespace sound {

enum class AudioType { Music, Sound, UISound };

class Audio {
  public:
    int id() const { return id_; }
    AudioType type() const { return type_; }
    const engine::AudioClip& clip() const { return clip_; }
    bool loop() const { return loop_; }
    bool persist() const { return persist_; } // kept playing across scene changes
    float volume() const { return volume_; }  // its own volume, 0..1
    float fadeInSeconds() const { return fadeInSeconds_; }
    float fadeOutSeconds() const { return fadeOutSeconds_; }
    engine::GameObject* sourceObject() const { return source_.get(); }

    // Sounding: started and neither ended nor fully faded out.
    bool isPlaying() const { return playing_; }
    // Fading out towards its stop.
    bool isStopping() const { return playing_ && stopping_; }
    // Where the fades stand, 0 (silent) to 1.
    float fadeLevel() const { return fadeLevel_; }
    // Own volume × fade × its kind's volume × the overall volume: the gain its voice plays at (the
    // engine's master output volume comes on top).
    float effectiveVolume() const { return effective_; }
    engine::VoiceId voice() const { return voice_; }

  private:
    friend class SoundManager;
    void fadeTo(float level, float seconds);

    int id_ = 0;
    AudioType type_ = AudioType::Sound;
    engine::AudioClip clip_;
    bool loop_ = false;
    bool persist_ = false;
    float volume_ = 1;
    float fadeInSeconds_ = 0;
    float fadeOutSeconds_ = 0;
    engine::ObjectRef source_;

    bool playing_ = false;
    bool stopping_ = false;
    float fadeLevel_ = 1;
    float fadeFrom_ = 1, fadeTarget_ = 1, fadeDuration_ = 0, fadeElapsed_ = 0;
    float effective_ = 0;
    engine::VoiceId voice_ = 0;
};

} // namespace sound
