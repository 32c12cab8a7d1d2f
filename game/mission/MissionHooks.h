#pragma once
// The game's side of the shooter framework's hooks: a player death fails the mission, an enemy
// death counts the enemy down, shows the kill feedback and adds the kill's points; each enemy
// starting up is tuned to the mission's difficulty.
namespace shooter {
class Enemy;
class FpsPlayer;
} // namespace shooter

namespace mission {

// Binds both death hooks for the rest of the run; binding again changes nothing.
void bindMissionHooks();

void onPlayerDeath(shooter::FpsPlayer& player);
void onEnemyDeath(shooter::Enemy& enemy);
void onEnemyStart(shooter::Enemy& enemy);

} // namespace mission
