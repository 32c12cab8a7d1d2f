#pragma once
// Menu music, the interface click and the stored volumes; one controller for the whole run. It is
// created in the splash scene; a controller in a later scene destroys its whole object at once.
#include "packages/sound/Audio.h"
#include "packages/sound/AudioHandleField.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <cstdint>
#include <memory>

class AudioController : public engine::Component {
  public:
    static inline AudioController* instance = nullptr;

    engine::AudioClip uiButtonClickAudioClip;
    engine::AudioClip backgroundMusicAudioClip;
    int32_t uiButtonSoundFileId = 0;
    std::shared_ptr<sound::Audio> uiButtonSoundFileAudio;
    // "bankground": the spelling the scene files give these two fields.
    int32_t bankgroundMusicFileId = 0;
    std::shared_ptr<sound::Audio> bankgroundMusicFileAudio;

    // The click: a new one cuts the one before it.
    void PlayUIButtonSound();
    // The menu music at 0.6 with 1 s fades; never two copies.
    void PlayBackgroundMusic();
    void StopAllMusic();
    // Music volume to 0 and back to 1 (not the stored volume); nothing is stored.
    void PauseAllMusic();
    void ResumeAllMusic();
    // Applies the stored volumes to the sound manager and the master output.
    void SettingGlobalSoundAndMusicVolume();
    // Master output volume; nothing is stored.
    void ChangeVol(float newValue);

    static void reflect(engine::Reflect<AudioController>& r) {
        r.field("uiButtonClickAudioClip", &AudioController::uiButtonClickAudioClip)
            .field("backgroundMusicAudioClip", &AudioController::backgroundMusicAudioClip)
            .field("uiButtonSoundFileId", &AudioController::uiButtonSoundFileId)
            .range(0, 1000, "index")
            .field("uiButtonSoundFileAudio", &AudioController::uiButtonSoundFileAudio)
            .field("bankgroundMusicFileId", &AudioController::bankgroundMusicFileId)
            .range(0, 1000, "index")
            .field("bankgroundMusicFileAudio", &AudioController::bankgroundMusicFileAudio)
            .action("PlayUIButtonSound", &AudioController::PlayUIButtonSound)
            .action("PlayBackgroundMusic", &AudioController::PlayBackgroundMusic)
            .action("StopAllMusic", &AudioController::StopAllMusic)
            .action("PauseAllMusic", &AudioController::PauseAllMusic)
            .action("ResumeAllMusic", &AudioController::ResumeAllMusic)
            .action("SettingGlobalSoundAndMusicVolume", &AudioController::SettingGlobalSoundAndMusicVolume)
            .action("ChangeVol", &AudioController::ChangeVol);
    }

  protected:
    void awake() override;
    void start() override;
    void onDestroy() override;
};
