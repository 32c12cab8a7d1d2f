/*
 * Each button handler writes one setting, puts it into effect if it can act at once, and ends in
 * Refresh, which reads the settings back and greys out the choices in force. The slider differs:
 * it saves and relabels without a full Refresh. The static getters turn missing or out-of-range
 * stored values into usable ones, so the screen, the start-up hooks and LookSensitivityApplier
 * agree on them. Consent is kept by the mediation package, not in Prefs.
 */
#include "game/frontend/GameOptions.h"

#include "game/frontend/SingletonCalls.h"

#include "packages/mediation/Mediation.h"

#include "engine/core/FrameRate.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <cmath>

GSA_COMPONENT(GameOptions);

using engine::Prefs;

namespace {
// A missing object, or one without a Button, is skipped, so a scene may leave out some of the
// choices.
void setInteractable(engine::GameObject* o, bool interactable) {
    if (!o) return;
    if (auto* b = o->getComponent<engine::ui::Button>()) b->interactable = interactable;
}

// The stored cap and quality are applied at every start, once the first scene has loaded.
const engine::StartupHook applyStoredCap{&GameOptions::applyFrameRateCap};
const engine::StartupHook applyStoredQuality{&GameOptions::applyRenderQuality};
} // namespace

float GameOptions::lookSensitivity() {
    const float v = Prefs::GetFloat(LookSensitivityKey, 1.0f);
    // The finite test comes first because std::clamp passes NaN through. A stored 5 becomes 3, a
    // stored 0.1 becomes 0.2, and NaN or infinity becomes 1.
    return std::isfinite(v) ? std::clamp(v, MinLookSensitivity, MaxLookSensitivity) : 1.0f;
}

int GameOptions::frameRateCap() {
    return Prefs::GetInt(FrameRateCapKey, 60) == 30 ? 30 : 60;
}

bool GameOptions::aimAssist() {
    return Prefs::GetInt(AimAssistKey, 1) != 0;
}

void GameOptions::applyFrameRateCap() {
    engine::FrameRate::setTarget(frameRateCap());
}

engine::QualityChoice GameOptions::renderQuality() {
    return engine::parseQuality(Prefs::GetString(RenderQualityKey, "auto")).value_or(engine::QualityChoice::Auto);
}

void GameOptions::applyRenderQuality() {
    engine::RenderQuality::setChoice(renderQuality());
}

void GameOptions::Refresh() {
    const auto consent = mediation::Mediation::instance().userConsent();
    // Consent has three states: with no answer both buttons stay pressable, true greys only the
    // personal one and false only the standard one.
    setInteractable(personalAdsButton, !(consent && *consent));
    setInteractable(standardAdsButton, !(consent && !*consent));
    const int fps = frameRateCap();
    setInteractable(fps30Button, fps != 30);
    setInteractable(fps60Button, fps != 60);
    const engine::QualityChoice q = renderQuality();
    setInteractable(qualityLowButton, q != engine::QualityChoice::Low);
    setInteractable(qualityMediumButton, q != engine::QualityChoice::Medium);
    setInteractable(qualityHighButton, q != engine::QualityChoice::High);
    setInteractable(qualityAutoButton, q != engine::QualityChoice::Auto);
    setInteractable(aimAssistOnButton, !aimAssist());
    setInteractable(aimAssistOffButton, aimAssist());
    const float s = lookSensitivity();
    refreshing_ = true; // moving the slider here is not the player's choice
    if (sensitivitySlider) sensitivitySlider->setValue(s);
    refreshing_ = false;
    if (sensitivityText) sensitivityText->text = fmt::format("{:.1f}", s);
}

void GameOptions::chooseConsent(bool personal) {
    frontend::clickSound();
    mediation::Mediation::instance().setUserConsent(personal);
    Refresh();
}

void GameOptions::ChoosePersonalAds() {
    chooseConsent(true);
}

void GameOptions::ChooseStandardAds() {
    chooseConsent(false);
}

void GameOptions::SensitivityChanged() {
    // Without the refreshing_ test, a change notice raised by Refresh moving the slider would save
    // the default 1. LookSensitivityApplier, which checks HasKey, would then override the scene's
    // own sensitivity.
    if (refreshing_ || !sensitivitySlider) return;
    const float v = std::clamp(sensitivitySlider->value, MinLookSensitivity, MaxLookSensitivity);
    Prefs::SetFloat(LookSensitivityKey, v);
    if (sensitivityText) sensitivityText->text = fmt::format("{:.1f}", v);
}

void GameOptions::chooseFrameRate(int fps) {
    frontend::clickSound();
    // Saved first, because applyFrameRateCap reads the cap back from Prefs; the other order would
    // apply the previous one.
    Prefs::SetInt(FrameRateCapKey, fps);
    applyFrameRateCap();
    Refresh();
}

void GameOptions::ChooseFrameRate30() {
    chooseFrameRate(30);
}

void GameOptions::ChooseFrameRate60() {
    chooseFrameRate(60);
}

void GameOptions::chooseQuality(engine::QualityChoice choice) {
    frontend::clickSound();
    // renderQuality parses this name again, so parseQuality must know each name written here; an
    // unknown one reads back as Auto.
    Prefs::SetString(RenderQualityKey, engine::qualityName(choice));
    applyRenderQuality();
    Refresh();
}

void GameOptions::ChooseQualityLow() {
    chooseQuality(engine::QualityChoice::Low);
}

void GameOptions::ChooseQualityMedium() {
    chooseQuality(engine::QualityChoice::Medium);
}

void GameOptions::ChooseQualityHigh() {
    chooseQuality(engine::QualityChoice::High);
}

void GameOptions::ChooseQualityAuto() {
    chooseQuality(engine::QualityChoice::Auto);
}

void GameOptions::AimAssistOn() {
    Prefs::SetInt(AimAssistKey, 1);
    Refresh();
}

void GameOptions::AimAssistOff() {
    Prefs::SetInt(AimAssistKey, 0);
    Refresh();
}
