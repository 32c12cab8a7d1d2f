/*
 * Compares the number with the last one handled, rewriting the label on a change.
 */
#include "game/mission/GrenadText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <string>

GSA_COMPONENT(GrenadText);

void GrenadText::onEnable() {
    uiTextComponent = gameObject().getComponent<engine::ui::Text>();
    // Forces a rewrite after enabling, unless the number is -512.
    oldAmmo = kNothingShown;
}

void GrenadText::update() {
    if (grenadGui == oldAmmo) return;
    if (showMags && uiTextComponent) uiTextComponent->text = std::to_string(grenadGui);
    oldAmmo = grenadGui;
}
