#include "game/mission/EdgeClimbTriggerActivate.h"

GSA_COMPONENT(EdgeClimbTriggerActivate);

void EdgeClimbTriggerActivate::onTriggerEnter(engine::Collider&) {
    if (triggerToActivate) triggerToActivate->setEnabled(true);
}
