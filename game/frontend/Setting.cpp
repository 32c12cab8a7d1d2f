/*
 * Stores the sound switch, then updates the buttons and the live audio from it. Both click
 * handlers go through switchTo, while the display is rebuilt from the saved value rather than from
 * the click, so it is also right when the screen is enabled.
 */
#include "game/frontend/Setting.h"

#include "game/data/StaticKey.h"
#include "game/frontend/AudioController.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"

GSA_COMPONENT(Setting);

namespace {
void setInteractable(engine::GameObject* o, bool interactable) {
    if (!o) return;
    if (auto* b = o->getComponent<engine::ui::Button>()) b->interactable = interactable;
}
} // namespace

void Setting::SoundOnOffButtonStatus() {
    const bool on = engine::Prefs::GetInt(StaticKey::SoundOnOffButton) != 0;
    // The two buttons get opposite states, so only the one that would change something can be
    // pressed.
    setInteractable(soundOnButton, !on);
    setInteractable(soundOffButton, on);
    if (soundStateText) soundStateText->text = on ? "SOUND: ON" : "SOUND: OFF";
}

void Setting::SoundOnButtonClicked() {
    switchTo(true);
}

void Setting::SoundOffButtonClicked() {
    switchTo(false);
}

void Setting::switchTo(bool on) {
    {
        // The volume and the switch's state are saved together, so they never disagree.
        engine::PrefsTransaction soundSwitch;
        engine::Prefs::SetFloat(StaticKey::GlobalVolume, on ? 1.0f : 0.0f);
        engine::Prefs::SetInt(StaticKey::SoundOnOffButton, on ? 1 : 0);
        soundSwitch.commit();
    }
    // Reads the switch back from the preferences, so it has to come after the write above.
    SoundOnOffButtonStatus();
    if (AudioController::instance)
        AudioController::instance->SettingGlobalSoundAndMusicVolume();
    else
        engine::Log::warning("No AudioController: the sound switch is stored but not applied");
}
