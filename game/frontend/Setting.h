#pragma once
// The sound switch of the settings screen: on and off act through the stored overall volume, so
// they silence every sound of the game, across restarts.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

class Setting : public engine::Component {
  public:
    engine::GameObject* soundOnButton = nullptr;
    engine::GameObject* soundOffButton = nullptr;
    // Says the state in force in words ("SOUND: ON"), beside the greyed button.
    engine::ComponentRef<engine::ui::Text> soundStateText;

    void SoundOnButtonClicked();
    void SoundOffButtonClicked();
    // Greys out the button of the current state.
    void SoundOnOffButtonStatus();

    static void reflect(engine::Reflect<Setting>& r) {
        r.field("soundOnButton", &Setting::soundOnButton)
            .field("soundOffButton", &Setting::soundOffButton)
            .field("soundStateText", &Setting::soundStateText)
            .action("SoundOnButtonClicked", &Setting::SoundOnButtonClicked)
            .action("SoundOffButtonClicked", &Setting::SoundOffButtonClicked)
            .action("SoundOnOffButtonStatus", &Setting::SoundOnOffButtonStatus);
    }

  protected:
    void onEnable() override { SoundOnOffButtonStatus(); }

  private:
    void switchTo(bool on);
};
