/*
 * Derives the state of the mission's controls by polling the mission manager, the gun in hand, the
 * joystick and the death veil. Refresh works everything out anew at start and on each update, so a
 * weapon pickup or a death needs no notification here. Unset references are skipped or read as "no
 * gun", "not walking" or "no fade".
 */
#include "game/mission/MissionControls.h"

#include "game/mission/GameManager.h"

#include "game/data/LevelInformation.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "packages/shooter/DeathFade.h"
#include "packages/shooter/GameBoundary.h"
#include "packages/shooter/Weapon.h"
#include "packages/shooter/WeaponSwitcher.h"
#include "packages/touch/FireButton.h"
#include "packages/touch/TouchButton.h"
#include "packages/touch/TouchSystem.h"

GSA_COMPONENT(MissionControls);

void MissionControls::reflect(engine::Reflect<MissionControls>& r) {
    r.field("gameManager", &MissionControls::gameManager)
        .field("fireButton", &MissionControls::fireButton)
        .field("reloadButton", &MissionControls::reloadButton)
        .field("ammoPanel", &MissionControls::ammoPanel)
        .field("joystick", &MissionControls::joystick)
        .field("aimButton", &MissionControls::aimButton)
        .field("jumpButton", &MissionControls::jumpButton)
        .field("crouchButton", &MissionControls::crouchButton)
        .field("grenadeButton", &MissionControls::grenadeButton)
        .field("deathFade", &MissionControls::deathFade)
        .field("fireLabel", &MissionControls::fireLabel)
        .field("unarmedHint", &MissionControls::unarmedHint)
        .field("grenadesHint", &MissionControls::grenadesHint)
        .action("Refresh", &MissionControls::Refresh);
}

namespace {

void show(engine::GameObject* o, bool shown) {
    // Tests the object's own flag, so a hidden parent does not cause repeated calls.
    if (o && o->activeSelf() != shown) o->setActive(shown);
}

} // namespace

void MissionControls::Refresh() {
    // If any link from manager to switcher to gun is missing, gun stays null and the controls take
    // their unarmed state.
    GameManager* gm = gameManager ? gameManager.get()->getComponent<GameManager>() : nullptr;
    shooter::WeaponSwitcher* switcher = gm ? gm->weaponSwitcher() : nullptr;
    const shooter::Weapon* gun = switcher ? shooter::currentWeapon(*switcher) : nullptr;
    const bool armed = gun != nullptr;

    if (fireButton) {
        fireButton->dimmed = !armed;
        const bool grenadesOnly = gm && gm->MissionRecord().grenadeMode;
        fireButton->label = armed ? fireLabel : grenadesOnly ? grenadesHint : unarmedHint;
    }
    if (reloadButton && reloadButton->interactable != armed) {
        reloadButton->interactable = armed; // greys the button's own picture
        if (auto* label = reloadButton->gameObject().getComponentInChildren<engine::ui::Text>())
            label->color.a = armed ? 1.0f : 0.45f;
    }
    show(ammoPanel.get(), armed);
    // The armed test must come first: gun is null without it and canZoom takes a reference.
    show(aimButton.get(), armed && shooter::canZoom(*gun));
    const bool walking = joystick && joystick.get()->activeSelf();
    show(jumpButton.get(), walking);
    show(crouchButton.get(), walking);
    // With no grenade weapon found, the button keeps its last dimming.
    if (grenadeButton && gm && gm->grenade)
        if (auto* g = gm->grenade->getComponent<shooter::Weapon>()) grenadeButton->dimmed = shooter::reserveAmmo(*g) <= 0;

    // Fade progress 0.25 gives opacity 0.75; without a veil it is 1.
    const float shown = deathFade ? 1 - deathFade->progress() : 1;
    if (auto* group = gameObject().getComponent<engine::ui::CanvasGroup>(); group && group->alpha != shown)
        group->alpha = shown;
    if (auto* touches = touch::TouchSystem::current(); touches && touches->opacity() != shown)
        touches->setOpacity(shown);
}

// Leaving during a death fade, say at opacity 0.3, would otherwise carry that faintness into the
// next scene.
void MissionControls::onDestroy() {
    if (auto* touches = touch::TouchSystem::current()) touches->setOpacity(1);
}
