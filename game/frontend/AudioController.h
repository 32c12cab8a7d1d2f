#pragma once
// Menu music, the interface click and the stored volumes; one controller for the whole run.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

class AudioController : public engine::Component {
  public:
    static inline AudioController* instance = nullptr;

    void PlayUIButtonSound();
    void PlayBackgroundMusic();
    void StopAllMusic();
    void PauseAllMusic();
    void ResumeAllMusic();
    void SettingGlobalSoundAndMusicVolume();
    void ChangeVol(float newValue);

    static void reflect(engine::Reflect<AudioController>& r) {
        r.action("PlayUIButtonSound", &AudioController::PlayUIButtonSound)
            .action("PlayBackgroundMusic", &AudioController::PlayBackgroundMusic)
            .action("StopAllMusic", &AudioController::StopAllMusic)
            .action("PauseAllMusic", &AudioController::PauseAllMusic)
            .action("ResumeAllMusic", &AudioController::ResumeAllMusic)
            .action("SettingGlobalSoundAndMusicVolume", &AudioController::SettingGlobalSoundAndMusicVolume);
    }

  protected:
    void awake() override;
    void onDestroy() override;
};
