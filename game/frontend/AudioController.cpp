#include "game/frontend/AudioController.h"

#include "engine/core/Objects.h"

GSA_COMPONENT(AudioController);

void AudioController::awake() {
    engine::registerSingleton(instance, this, true);
}

void AudioController::onDestroy() {
    if (instance == this) instance = nullptr;
}

void AudioController::PlayUIButtonSound() {}
void AudioController::PlayBackgroundMusic() {}
void AudioController::StopAllMusic() {}
void AudioController::PauseAllMusic() {}
void AudioController::ResumeAllMusic() {}
void AudioController::SettingGlobalSoundAndMusicVolume() {}
void AudioController::ChangeVol(float) {}
