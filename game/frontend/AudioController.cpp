/*
 * Plays the menu's click and music through the shared sound manager and applies the stored
 * volumes. The first controller to wake registers itself and becomes the handler for panel clicks;
 * its start then sets the volumes and starts both sounds silently. Later play calls stop what is
 * running and start the sound again at an audible volume, keeping the new id.
 */
#include "game/frontend/AudioController.h"

#include "game/data/StaticKey.h"
#include "game/promotion/PanelClick.h"

#include "packages/sound/SoundManager.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Objects.h"
#include "engine/prefs/Prefs.h"

GSA_COMPONENT(AudioController);

namespace {
constexpr float kMenuMusicVolume = 0.6f;
constexpr float kMusicFadeSeconds = 1.0f;

void setMasterVolume(float volume) {
    // Does nothing while there is no current audio device.
    if (auto* device = engine::AudioDevice::current()) device->setMasterVolume(volume);
}
} // namespace

void AudioController::awake() {
    // Only the controller that wins registration installs the click handler, since the handler
    // captures this.
    if (engine::registerSingleton(instance, this, true))
        promotion::setPanelClick({this, [this] { PlayUIButtonSound(); }});
}

void AudioController::start() {
    // A controller that is not the registered one must not start a second click and music track.
    if (instance != this) return;
    SettingGlobalSoundAndMusicVolume();
    auto& sm = sound::SoundManager::instance();
    // Both start silent, so the splash scene makes no sound; the menu makes the music audible.
    uiButtonSoundFileId = sm.playUISound(uiButtonClickAudioClip, 0.0f);
    uiButtonSoundFileAudio = sm.getAudio(uiButtonSoundFileId);
    bankgroundMusicFileId = sm.playMusic(backgroundMusicAudioClip, 0.0f, true, true, kMusicFadeSeconds,
                                         kMusicFadeSeconds, kMusicFadeSeconds);
    bankgroundMusicFileAudio = sm.getAudio(bankgroundMusicFileId);
}

void AudioController::onDestroy() {
    // A discarded duplicate must not clear the pointer to the surviving controller.
    if (instance == this) instance = nullptr;
}

void AudioController::PlayUIButtonSound() {
    auto& sm = sound::SoundManager::instance();
    sm.stopAllUISounds();
    // The clip comes from the registered controller even when the call arrives on another one;
    // without a registered one, its own clip serves.
    const AudioController& registered = instance ? *instance : *this;
    uiButtonSoundFileId = sm.playUISound(registered.uiButtonClickAudioClip, 1.0f);
}

void AudioController::PlayBackgroundMusic() {
    auto& sm = sound::SoundManager::instance();
    sm.stopAllMusic();
    const AudioController& registered = instance ? *instance : *this;
    bankgroundMusicFileId = sm.playMusic(registered.backgroundMusicAudioClip, kMenuMusicVolume, true, true,
                                         kMusicFadeSeconds, kMusicFadeSeconds, kMusicFadeSeconds);
}

void AudioController::StopAllMusic() {
    sound::SoundManager::instance().stopAllMusic();
}

void AudioController::PauseAllMusic() {
    // Mutes instead of stopping, so ResumeAllMusic needs no new playMusic call and the stored id
    // stays as it is.
    sound::SoundManager::instance().setGlobalMusicVolume(0.0f);
}

void AudioController::ResumeAllMusic() {
    sound::SoundManager::instance().setGlobalMusicVolume(1.0f);
}

void AudioController::SettingGlobalSoundAndMusicVolume() {
    auto& sm = sound::SoundManager::instance();
    // A volume that was never saved counts as 1, full level.
    sm.setGlobalSoundsVolume(engine::Prefs::GetFloat(StaticKey::GlobalSoundsVolume, 1.0f));
    sm.setGlobalUISoundsVolume(engine::Prefs::GetFloat(StaticKey::GlobalUISoundsVolume, 1.0f));
    sm.setGlobalMusicVolume(engine::Prefs::GetFloat(StaticKey::GlobalMusicVolume, 1.0f));
    const float global = engine::Prefs::GetFloat(StaticKey::GlobalVolume, 1.0f);
    sm.setGlobalVolume(global);
    setMasterVolume(global);
}

void AudioController::ChangeVol(float newValue) {
    setMasterVolume(newValue);
}
