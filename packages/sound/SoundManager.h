#pragma once
// The sound manager: plays music, sound effects and interface sounds under global volumes by kind
// and an overall volume, each 0 to 1. Every audio plays at its own volume × its kind's volume × the
// overall volume, and a change of any of them reaches audio already playing. Music fades in and out
// and may be kept across scene changes; starting a music fades out the music already playing.
//
//   auto& sm = sound::SoundManager::instance();
//   int id = sm.playMusic(clip, 0.6f, true, true, 1, 1, 1);   // loop, persist, fades
//   sm.playUISound(click);
//   sm.setGlobalVolume(0);                                     // silences everything at once
//
// It is an engine subsystem, so it lives as long as the game and survives every scene change.
#include "packages/sound/Audio.h"

#include "engine/core/System.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {
class Runtime;
}

namespace sound {

class SoundManager : public engine::System {
  public:
    explicit SoundManager(engine::Runtime& rt);

    // The running game's sound manager.
    static SoundManager& instance();

    float globalVolume() const { return global_; }
    float globalMusicVolume() const { return music_; }
    float globalSoundsVolume() const { return sounds_; }
    float globalUISoundsVolume() const { return uiSounds_; }
    void setGlobalVolume(float volume);
    void setGlobalMusicVolume(float volume);
    void setGlobalSoundsVolume(float volume);
    void setGlobalUISoundsVolume(float volume);
    float kindVolume(AudioType type) const;

    // Plays a music clip from its beginning under a new id. The music already playing stops with
    // `currentMusicFadeOutSeconds` (a negative value: each with its own fade-out), the same clip's
    // earlier copy included, so one copy at most is left playing once the fades are over. `source` is
    // an optional position source. Returns the audio id, or -1 when the clip can't be played.
    int playMusic(const engine::AudioClip& clip, float volume = 1, bool loop = true, bool persist = false,
                  float fadeInSeconds = 0, float fadeOutSeconds = 0, float currentMusicFadeOutSeconds = -1,
                  engine::GameObject* source = nullptr);
    // Plays a sound effect; sound effects stop when their scene unloads.
    int playSound(const engine::AudioClip& clip, float volume = 1, bool loop = false,
                  engine::GameObject* source = nullptr);
    // Plays an interface sound; it survives a scene change so a click that loads a scene finishes.
    int playUISound(const engine::AudioClip& clip, float volume = 1);

    // The audio with that id while it plays; null once it has ended or was stopped.
    std::shared_ptr<Audio> getAudio(int id) const;
    // The playing audios of one kind, oldest first.
    std::vector<std::shared_ptr<Audio>> playing(AudioType type) const;

    // Stops one audio with its own fade-out (sound effects and interface sounds stop at once).
    void stop(int id);
    // Stops every music, each with its own fade-out.
    void stopAllMusic();
    // Stops every music with one fade-out.
    void stopAllMusic(float fadeOutSeconds);
    void stopAllSounds();
    void stopAllUISounds();
    void stopAll();

    void afterUpdate() override;
    void sceneUnloading(engine::Scene& scene) override;

  private:
    int start(std::shared_ptr<Audio> audio);
    void beginStop(Audio& audio, float fadeOutSeconds);
    void finish(Audio& audio);
    void refresh(Audio& audio);
    void refreshAll();

    engine::AudioDevice* device_;
    float global_ = 1, music_ = 1, sounds_ = 1, uiSounds_ = 1;
    int nextId_ = 1;
    std::map<int, std::shared_ptr<Audio>> audios_; // playing audios by id (ids grow, so oldest first)
};

} // namespace sound
