/*
 * Forwards collisions with objects tagged "Usable" as messages, and turns on auto-fire for one
 * pickup name.
 */
#include "game/mission/PickUpItems.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/GameBoundary.h"

GSA_COMPONENT(PickUpItems);

void PickUpItems::onCollisionEnter(const engine::Collision& c) {
    engine::GameObject* other = c.gameObject;
    if (!other) return;
    // Messages start at the touched collider's own object and climb to its root.
    engine::GameObject* touched = c.collider ? &c.collider->gameObject() : other;
    // Stored before the messages go out, so a receiver that changes the tag cannot affect the
    // auto-fire check.
    const bool usable = other->compareTag("Usable");
    if (usable) {
        touched->sendMessageUpwards("PickUpItem", engine::MessageArg(&gameObject()));
        touched->sendMessageUpwards("ActivateObject");
    }
    // The match is exact, "(Clone)" included.
    if (usable && other->name() == "Pickup_M4(Clone)")
        if (auto* player = gameObject().getComponent<shooter::FpsPlayer>()) shooter::setAutoFire(*player, true);
}
