#pragma once
// Everything that passes between the shooter framework and the game built on it, as one table:
//
//   the game calls           the settings below (how the mission, the rewards and the settings
//                            write framework state), the values it reads, the reload operation;
//   the framework calls      the hooks, which the game binds once per run;
//   found by name            the one exception: at start-up the player finds the game's mission
//                            manager and its health bar, and each enemy the mission manager and
//                            the kill feedback display, by their objects' names.
//
// The enemy death hook also reads and writes the enemy's kill state (Enemy::alive, bodyPart,
// points, the objects found at start-up, its animator and corpse removal). Set-up writes happen in
// the game scene's creation handlers, before the framework's own start-up reads them.
#include "engine/core/Callback.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace shooter {

class Enemy;
class FpsPlayer;
class Weapon;
class WeaponSwitcher;

// ---- Called by the framework ----

// A hook bound to a component ({this, fn}) is dropped once that component is destroyed, so a
// mission manager's hooks end with its scene. Unbound and dropped hooks are skipped. They stay
// across scenes.
struct Hooks {
    // Runs once when the player dies, before the framework's own death effects.
    engine::Callback<void(FpsPlayer&)> playerDeath;
    // Runs once per enemy, bound to its damage component's death event. When unbound, the enemy
    // plays the framework's own death (Enemy::playDefaultDeath).
    engine::Callback<void(Enemy&)> enemyDeath;
    // Run at the end of the player's and each enemy's start-up, after the name lookups.
    engine::Callback<void(FpsPlayer&)> playerStart;
    engine::Callback<void(Enemy&)> enemyStart;
    // Sound events by name at a world position: a gun's shot ("Fire", or the gun's own name for it
    // starting with "Fire"), "HitConfirm", "HeadShot", "Reload", "Empty", "Switch", "Throw",
    // "Explosion", "Footstep", "EnemyFootstep", "EnemyFire", "EnemyAlert" (a soldier spots the
    // player), "EnemyLost" (he gives up the search), "PlayerHurt", "PlayerDeath", "EnemyDeath",
    // "Pickup", "GrenadeLanded" (a thrown grenade first strikes something).
    engine::Callback<void(const std::string& sound, const engine::Vec3& at)> playSound;
};

// The running game's hooks.
Hooks& hooks();

// ---- Found by name ----

// The game's mission manager: the player keeps it for its death hook, each enemy for its own.
inline constexpr std::string_view kMissionManagerObject = "GameManager";
// The game's kill feedback display, kept by each enemy for its death hook.
inline constexpr std::string_view kHitFeedbackObject = "HitAnalyser";
// The HUD canvas and, under it, the slider the player shows its hit points on.
inline constexpr std::string_view kHudObject = "GamePlayUI";
inline constexpr std::string_view kHealthBarObject = "PlayerHealth";

// ---- Called by the game: settings ----

// Only owned weapons can be taken in hand or switched to.
void setOwned(Weapon& weapon, bool owned);
// The reserve ammunition the weapon has (at set-up: what it starts the mission with).
void setReserveAmmo(Weapon& weapon, int rounds);
// The slot whose weapon is in hand when the mission starts; 0 means none.
void setFirstWeapon(WeaponSwitcher& switcher, int slot);
// While on, the player fires by itself at a live enemy or a "Metal" object under the crosshair.
void setAutoFire(FpsPlayer& player, bool on);
// The hit points the player has (at set-up: what it starts with).
void setHitPoints(FpsPlayer& player, float hitPoints);
// While on, the player regains hit points at the framework's own rate, delay and cap.
void setHealthRegeneration(FpsPlayer& player, bool on);
// Hides the player's pain overlay, crosshair and hit marker (the end screens).
void hidePlayerInterface(FpsPlayer& player);
// The distance (metres) within which the enemy picks its next patrol destination.
void setNextDestinationPickDistance(Enemy& enemy, float metres);
// Times the look input; the player's look speed setting.
void setLookSensitivity(FpsPlayer& player, float factor);
// Whether aim assist helps a thumb on the touch controls; the player's setting.
void setAimAssist(FpsPlayer& player, bool on);

// How hard a soldier fights; the game tunes each one by its mission when it starts up.
struct SoldierSkill {
    float accuracy = 0;     // chance (0 to 1) to hit a standing player at 10 metres
    float fireInterval = 0; // seconds between shots
    float reactionTime = 0; // seconds from first seeing the player to the first shot
    float flankAfter = 0;   // seconds the player holds one place out of sight before a flank
    float alertRadius = 0;  // metres: soldiers this near are told where the player is
};
SoldierSkill soldierSkill(const Enemy& enemy);
void setSoldierSkill(Enemy& enemy, const SoldierSkill& skill);

// ---- Called by the game: values it reads and the one operation ----

float hitPoints(const FpsPlayer& player);
// The weapon in hand, or null.
Weapon* currentWeapon(const WeaponSwitcher& switcher);
int reserveAmmo(const Weapon& weapon);
int roundsInClip(const Weapon& weapon);
// Whether the weapon has a scope to zoom with.
bool canZoom(const Weapon& weapon);
// Starts the weapon's reload routine at once, without the checks the framework makes before
// reloading by itself.
void reload(Weapon& weapon);

} // namespace shooter
