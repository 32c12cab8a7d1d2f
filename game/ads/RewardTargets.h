#pragma once
// The scene objects that rewards change: the mission's total-score label, the menu's cash labels and
// the player. Each is looked up when a reward is paid, since the scene may have changed meanwhile.
#include <string>

namespace engine {
class GameObject;
namespace ui {
class Text;
}
} // namespace engine

namespace shooter {
class FpsPlayer;
}

namespace RewardTargets {

// The object "GameManager" of the current scene, or null.
engine::GameObject* MissionManagerObject();
// The total-score label (`totleScoreText`) of the mission manager, or null.
engine::ui::Text* TotalScoreLabel();
// Runs `UpdateCash` on the menu controller of the object "Menu"; false when there is none.
bool RefreshMenuCash();
// The framework player of the current scene, or null.
shooter::FpsPlayer* ScenePlayer();

} // namespace RewardTargets
