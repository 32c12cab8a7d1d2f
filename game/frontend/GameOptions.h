#pragma once
// The settings screen's further choices: the advertising-consent answer (recorded through the ad
// mediation package), the look sensitivity (0.2 to 3), a 30 or 60 frames-per-second cap, the
// render quality (low, medium, high or auto) and aim assist for touch on or off. The last four are
// stored; the cap and the quality apply at once and at every start of the game, aim assist from the
// next mission on.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/QualityTiers.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string_view>

class GameOptions : public engine::Component {
  public:
    static constexpr std::string_view LookSensitivityKey = "LookSensitivity";
    static constexpr std::string_view FrameRateCapKey = "FrameRateCap";
    static constexpr std::string_view RenderQualityKey = "RenderQuality";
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
    engine::ObjectRef qualityLowButton;
    engine::ObjectRef qualityMediumButton;
    engine::ObjectRef qualityHighButton;
    engine::ObjectRef qualityAutoButton;
    engine::ObjectRef aimAssistOnButton;
    engine::ObjectRef aimAssistOffButton;

    void ChoosePersonalAds();
    void ChooseStandardAds();
    void SensitivityChanged();
    void ChooseFrameRate30();
    void ChooseFrameRate60();
    void ChooseQualityLow();
    void ChooseQualityMedium();
    void ChooseQualityHigh();
    void ChooseQualityAuto();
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
    // The stored quality ("auto" when none or an unknown one is stored), and handing it to the renderer.
    static engine::QualityChoice renderQuality();
    static void applyRenderQuality();

    static void reflect(engine::Reflect<GameOptions>& r) {
        r.field("personalAdsButton", &GameOptions::personalAdsButton)
            .field("standardAdsButton", &GameOptions::standardAdsButton)
            .field("sensitivitySlider", &GameOptions::sensitivitySlider)
            .field("sensitivityText", &GameOptions::sensitivityText)
            .field("fps30Button", &GameOptions::fps30Button)
            .field("fps60Button", &GameOptions::fps60Button)
            .field("qualityLowButton", &GameOptions::qualityLowButton)
            .field("qualityMediumButton", &GameOptions::qualityMediumButton)
            .field("qualityHighButton", &GameOptions::qualityHighButton)
            .field("qualityAutoButton", &GameOptions::qualityAutoButton)
            .field("aimAssistOnButton", &GameOptions::aimAssistOnButton)
            .field("aimAssistOffButton", &GameOptions::aimAssistOffButton)
            .action("ChoosePersonalAds", &GameOptions::ChoosePersonalAds)
            .action("ChooseStandardAds", &GameOptions::ChooseStandardAds)
            .action("SensitivityChanged", &GameOptions::SensitivityChanged)
            .action("ChooseFrameRate30", &GameOptions::ChooseFrameRate30)
            .action("ChooseFrameRate60", &GameOptions::ChooseFrameRate60)
            .action("ChooseQualityLow", &GameOptions::ChooseQualityLow)
            .action("ChooseQualityMedium", &GameOptions::ChooseQualityMedium)
            .action("ChooseQualityHigh", &GameOptions::ChooseQualityHigh)
            .action("ChooseQualityAuto", &GameOptions::ChooseQualityAuto)
            .action("AimAssistOn", &GameOptions::AimAssistOn)
            .action("AimAssistOff", &GameOptions::AimAssistOff)
            .action("Refresh", &GameOptions::Refresh);
    }

  protected:
    void onEnable() override { Refresh(); }

  private:
    void chooseConsent(bool personal);
    void chooseFrameRate(int fps);
    void chooseQuality(engine::QualityChoice choice);
    bool refreshing_ = false;
};
