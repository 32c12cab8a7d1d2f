/*
 * Passes a trigger entry on to the mission manager by object and action name, so it needs no
 * knowledge of the manager's class.
 */
#include "game/mission/DestinationPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"

GSA_COMPONENT(DestinationPoint);

void DestinationPoint::onTriggerEnter(engine::Collider&) {
    // Looked up at each entry, so no reference has to be set or kept valid.
    engine::GameObject* manager = engine::find("GameManager");
    if (!manager) {
        engine::Log::warning("DestinationPoint: no object \"GameManager\" in the scene");
        return;
    }
    // The mission manager is the component there that answers "LevelComplete".
    for (auto& c : manager->components())
        if (engine::invokeAction(*c, "LevelComplete")) return;
    engine::Log::warning("DestinationPoint: \"GameManager\" has no mission manager");
}
