#pragma once
// The settings screen's further choices: the advertising-consent answer (recorded through the ad
// mediation package), the look sensitivity (0.2 to 3), a 30 or 60 frames-per-second cap and aim
// assist for touch on or off. The last three are stored; the cap applies at once and at every start
// of the game, aim assist from the next mission on.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string_view>

class GameOptions : public engine::Component {
  public:
    static constexpr std::string_view LookSensitivityKey = "LookSensitivity";
    static constexpr std::string_view FrameRateCapKey = "FrameRateCap";
    // 1 (the default) helps a thumb aim on the touch controls; 0 leaves touch aim unassisted.
    static constexpr std::string_view AimAssistKey = "AimAssist";
    static constexpr float MinLookSensitivity = 0.2f;
    static constexpr float MaxLookSensitivity = 3.0f;

    engine::ObjectRef personalAdsButton;
    engine::ObjectRef standardAdsButton;
    engine::ComponentRef<engine::ui::Slider> sensitivitySlider;
    engine::ComponentRef<engine::ui::Text> sensitivityText;
    engine::ObjectRef fps30Button;
    engine::ObjectRef fps60Button;
    engine::ObjectRef aimAssistOnButton;
    engine::ObjectRef aimAssistOffButton;

    void ChoosePersonalAds();
    void ChooseStandardAds();
    void SensitivityChanged();
    void ChooseFrameRate30();
    void ChooseFrameRate60();
    void AimAssistOn();
    void AimAssistOff();
    // Greys out the current choices and shows the stored sensitivity.
    void Refresh();

    // The stored values, kept in range.
    static float lookSensitivity();
    static int frameRateCap();
    static bool aimAssist();
    // Hands the stored cap to the frame loop.
    static void applyFrameRateCap();

    static void reflect(engine::Reflect<GameOptions>& r) {
        r.field("personalAdsButton", &GameOptions::personalAdsButton)
            .field("standardAdsButton", &GameOptions::standardAdsButton)
            .field("sensitivitySlider", &GameOptions::sensitivitySlider)
            .field("sensitivityText", &GameOptions::sensitivityText)
            .field("fps30Button", &GameOptions::fps30Button)
            .field("fps60Button", &GameOptions::fps60Button)
            .field("aimAssistOnButton", &GameOptions::aimAssistOnButton)
            .field("aimAssistOffButton", &GameOptions::aimAssistOffButton)
            .action("ChoosePersonalAds", &GameOptions::ChoosePersonalAds)
            .action("ChooseStandardAds", &GameOptions::ChooseStandardAds)
            .action("SensitivityChanged", &GameOptions::SensitivityChanged)
            .action("ChooseFrameRate30", &GameOptions::ChooseFrameRate30)
            .action("ChooseFrameRate60", &GameOptions::ChooseFrameRate60)
            .action("AimAssistOn", &GameOptions::AimAssistOn)
            .action("AimAssistOff", &GameOptions::AimAssistOff)
            .action("Refresh", &GameOptions::Refresh);
    }

  protected:
    void onEnable() override { Refresh(); }

  private:
    void chooseConsent(bool personal);
    void chooseFrameRate(int fps);
    bool refreshing_ = false;
};
