/*
 * Looks up the objects that rewards act on afresh at each call, keeping no pointers between
 * scenes. A missing object and a missing component give the same null or false, so callers need
 * one check.
 */
#include "game/ads/RewardTargets.h"

#include "game/frontend/Menu.h"
#include "game/mission/GameManager.h"

#include "packages/shooter/FpsPlayer.h"

#include "engine/core/Objects.h"

namespace RewardTargets {

GameManager* MissionManager() {
    engine::GameObject* object = engine::find("GameManager");
    return object ? object->getComponent<GameManager>() : nullptr;
}

bool RefreshMenuCash() {
    engine::GameObject* object = engine::find("Menu");
    Menu* menu = object ? object->getComponent<Menu>() : nullptr;
    if (!menu) return false;
    menu->UpdateCash();
    return true;
}

shooter::FpsPlayer* ScenePlayer() {
    return engine::findObjectOfType<shooter::FpsPlayer>();
}

} // namespace RewardTargets
