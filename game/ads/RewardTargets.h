#pragma once
// The scene objects that rewards change: the mission manager (its total-score label and double-reward
// button), the menu's cash labels and the player. Each is looked up when a reward is paid, since the
// scene may have changed since the video was asked for.
class GameManager;

namespace shooter {
class FpsPlayer;
}

namespace RewardTargets {

// The `GameManager` component of the object "GameManager" in the current scene, or null.
GameManager* MissionManager();
// Runs `UpdateCash` on the `Menu` component of the object "Menu"; false when there is none.
bool RefreshMenuCash();
// The framework player of the current scene, or null.
shooter::FpsPlayer* ScenePlayer();

} // namespace RewardTargets
