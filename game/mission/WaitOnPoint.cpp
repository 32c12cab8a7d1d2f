/*
 * Logs colliders passing through a trigger zone and, on exit, changes one setting of a linked
 * enemy.
 */
#include "game/mission/WaitOnPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "packages/shooter/GameBoundary.h"

GSA_COMPONENT(WaitOnPoint);

namespace {
void logVisitor(engine::Collider& other, const char* what) {
    // The root's name is logged, so a child collider is reported under its topmost object.
    engine::Log::info("{}", other.gameObject().root()->name());
    engine::Log::info("{}", what);
}
} // namespace

void WaitOnPoint::onTriggerEnter(engine::Collider& other) {
    logVisitor(other, "WaitOnPoint: trigger enter");
}

void WaitOnPoint::onTriggerStay(engine::Collider& other) {
    logVisitor(other, "WaitOnPoint: trigger stay");
}

void WaitOnPoint::onTriggerExit(engine::Collider& other) {
    logVisitor(other, "WaitOnPoint: trigger exit");
    // The exit of any collider does this; with no enemy linked, only the logging happens.
    if (shooter::Enemy* enemy = npcAi) shooter::setNextDestinationPickDistance(*enemy, 0);
}
