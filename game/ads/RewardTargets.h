#pragma once
// The scene objects that rewards change, registered by the components that own them: the running
// mission (its total-score label and double-reward button) and the menu (its cash labels). A
// registration belongs to its component and ends with it, so a reward paid after a scene change
// never reaches the old scene; a later registration replaces an earlier one. The player is the
// framework's and is found by type.
#include "engine/core/Callback.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace engine

namespace shooter {
class FpsPlayer;
}

namespace RewardTargets {

// What a double reward reads and changes in the mission that registered it, asked when it is paid.
struct MissionPayout {
    // The mission manager's object: a payout is doubled once per mission.
    engine::GameObject* mission = nullptr;
    engine::ui::Text* totalScore = nullptr;
    // Greyed once the payout has been doubled.
    engine::ui::Button* doubleRewardButton = nullptr;
};

// The mission manager of a game scene registers itself when it is created.
void RegisterMission(engine::Callback<void(MissionPayout&)> describe);
// The menu registers how its cash labels are brought up to date.
void RegisterMenuCash(engine::Callback<void()> refresh);

// The registered mission's payout; false when no live mission has registered.
bool MissionManager(MissionPayout& out);
// Refreshes the registered menu's cash labels; false when no live menu has registered.
bool RefreshMenuCash();
// The framework player of the current scene, or null.
shooter::FpsPlayer* ScenePlayer();

} // namespace RewardTargets
