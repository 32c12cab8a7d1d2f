/*
 * Seeds the first saved values, then runs two timed steps: RunSplash swaps the splash for the
 * background and settles consent, and LoadScene opens the menu. Both waits use game time, so a
 * time scale of 0 holds the menu back until answer() sets it to 1. Meanwhile update() turns and
 * pulses the loading picture.
 */
#include "game/frontend/Loading.h"

#include "game/data/StaticKey.h"
#include "game/frontend/SingletonCalls.h"

#include "packages/mediation/Mediation.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"

GSA_COMPONENT(Loading);

namespace {
constexpr float kPulseTop = 0.3f;
constexpr float kPulseBottom = 0.02f;

void setShown(engine::GameObject* o, bool shown) {
    if (o) o->setActive(shown);
}
} // namespace

void Loading::start() {
    using engine::Prefs;
    {
        // One step: a start cut short leaves no FirstRun without the starter M4, and runs again.
        engine::PrefsTransaction seeding;
        // Tested apart from FirstRun, so a balance already saved, even 0, is kept.
        if (!Prefs::HasKey(StaticKey::GameCash)) Prefs::SetInt(StaticKey::GameCash, 500);
        if (!Prefs::HasKey(StaticKey::FirstRun)) {
            Prefs::SetInt(StaticKey::FirstRun, 1);
            Prefs::SetInt(StaticKey::ForSlot(StaticKey::HaseWeapon, WeaponSlot::M4), 1);
            Prefs::SetInt(StaticKey::SoundOnOffButton, 1);
        }
        seeding.commit();
    }
    up = true;
    startRoutine(RunSplash());
}

engine::Routine Loading::RunSplash() {
    co_await engine::WaitForSeconds{waitForSecond};
    setShown(background, true);
    setShown(splash, false);
    engine::Time::setTimeScale(0);
    auto& ads = mediation::Mediation::instance();
    if (ads.userConsentWasSet()) {
        ads.initialize();
        engine::Time::setTimeScale(1);
        setShown(GDPR, false);
    } else {
        setShown(GDPR, true);
    }
    // Started even while the prompt is open: its wait does not advance at time scale 0, so the
    // menu loads waitForSecond after an answer.
    startRoutine(LoadScene("Menu"));
}

engine::Routine Loading::LoadScene(std::string sceneName) {
    co_await engine::WaitForSeconds{waitForSecond};
    engine::SceneManager::loadScene(sceneName);
}

void Loading::update() {
    if (rectComponent)
        rectComponent->transform().rotate({0, 0, 1}, -(rotateSpeed * engine::Time::deltaTime()));
    changeSize();
}

// Steps the fill by a fixed amount per frame, without delta time, so the pulse goes on while game
// time is stopped. At the defaults it climbs by 0.005 to about 0.3, spends one frame turning, then
// falls by 0.01 until it is below 0.02.
void Loading::changeSize() {
    if (!imageComp) return;
    const float f = imageComp->fillAmount;
    if (f < kPulseTop && up)
        imageComp->fillAmount = f + openSpeed;
    else if (f >= kPulseTop && up)
        up = false;
    else if (f >= kPulseBottom && !up)
        imageComp->fillAmount = f - closeSpeed;
    else if (f < kPulseBottom && !up)
        up = true;
}

// consent: 1 granted, 0 refused, -1 no answer recorded.
void Loading::answer(const char* choice, int consent) {
    frontend::clickSound();
    auto& ads = mediation::Mediation::instance();
    // With -1 nothing is recorded, but the package still starts and time runs again.
    if (consent >= 0) ads.setUserConsent(consent == 1);
    ads.initialize();
    engine::Time::setTimeScale(1);
    setShown(GDPR, false);
    engine::Log::info("Advertising consent: {}", choice);
}

void Loading::Personal() {
    answer("personalised", 1);
}

void Loading::Random() {
    answer("non-personalised", 0);
}

void Loading::GDPR_Cancle() {
    answer("no answer", -1);
}
