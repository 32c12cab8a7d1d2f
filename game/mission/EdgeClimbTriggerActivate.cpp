/*
 * Enables a referenced box collider on the first trigger entry; later entries just enable it
 * again.
 */
#include "game/mission/EdgeClimbTriggerActivate.h"

GSA_COMPONENT(EdgeClimbTriggerActivate);

std::string EdgeClimbTriggerActivate::validate() const {
    if (!triggerToActivate) return "triggerToActivate: no climb zone to switch on";
    // A solid box would block the player instead of reporting an entry.
    if (!triggerToActivate->isTrigger) return "triggerToActivate: the climb zone's box is not a trigger";
    return {};
}

void EdgeClimbTriggerActivate::onTriggerEnter(engine::Collider&) {
    if (triggerToActivate) triggerToActivate->setEnabled(true);
}
