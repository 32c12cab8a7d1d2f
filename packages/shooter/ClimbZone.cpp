/*
 * Reports to an FpsPlayer on the touching object whether he is in the volume: entering and staying
 * both renew the contact through touchClimbZone, leaving ends it through leaveClimbZone, and other
 * colliders are ignored.
 */
#include "packages/shooter/ClimbZone.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "packages/shooter/FpsPlayer.h"

namespace shooter {

void ClimbZone::onTriggerEnter(engine::Collider& other) {
    if (auto* p = other.gameObject().getComponent<FpsPlayer>()) p->touchClimbZone();
}

void ClimbZone::onTriggerStay(engine::Collider& other) {
    if (auto* p = other.gameObject().getComponent<FpsPlayer>()) p->touchClimbZone();
}

void ClimbZone::onTriggerExit(engine::Collider& other) {
    if (auto* p = other.gameObject().getComponent<FpsPlayer>()) p->leaveClimbZone();
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::ClimbZone, "ClimbZone");
