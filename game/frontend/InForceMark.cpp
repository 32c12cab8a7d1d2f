/*
 * Keeps the mark's active state opposite to the button's interactable flag, checking each frame
 * and setting it only on a change.
 */
#include "game/frontend/InForceMark.h"

#include "engine/ui/Button.h"

GSA_COMPONENT(InForceMark);

void InForceMark::update() {
    auto* button = gameObject().getComponent<engine::ui::Button>();
    engine::GameObject* m = mark.get();
    if (!button || !m) return;
    const bool inForce = !button->interactable;
    if (m->activeSelf() != inForce) m->setActive(inForce);
}
