#pragma once
// What the shooter framework shares across one running game: the hooks a game installs, the
// current player, the live enemies (for hearing and aiming) and the sound hook.
#include "engine/core/Callback.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Runtime;
} // namespace engine

namespace shooter {

class Enemy;
class FpsPlayer;
class PlayerPilot;
class SoundCues;

// Hook points. The framework knows nothing of the game; a game binds these and they stay across
// scenes. A hook bound to a component ({this, fn}) is dropped once that component is destroyed, so a
// mission manager's hooks end with its scene. Unbound and dropped hooks are skipped.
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

class ShooterSystem : public engine::System {
  public:
    explicit ShooterSystem(engine::Runtime&);
    // Steers the soldiers' crowd and keeps track of how long the player has held one place.
    void afterUpdate() override;

    Hooks hooks;
    FpsPlayer* player = nullptr;
    // Plays the player instead of the person's input while set (the autopilot).
    PlayerPilot* pilot = nullptr;
    // Shows the sound events that matter on screen while set (it sets itself when enabled).
    SoundCues* soundCues = nullptr;
    const std::vector<Enemy*>& enemies() const { return enemies_; }

    // Camera shake for the player's view to play out, 0 (none) to 1 (violent); explosions and hits
    // add to it and the view lets it die away.
    float shake = 0;
    void addShake(float amount) { shake = std::clamp(shake + amount, 0.0f, 1.0f); }

    void addEnemy(Enemy& e);
    void removeEnemy(Enemy& e);
    // A loud sound (a shot, an explosion): every enemy that can hear that far turns towards it.
    void noise(const engine::Vec3& at, float radius);

    // Game time since which the player has stayed within a few metres of one place.
    double playerHeldSince() const { return heldSince_; }
    // The one soldier allowed to flank at a time (null: none).
    const Enemy* flanker = nullptr;

  private:
    std::vector<Enemy*> enemies_;
    engine::Vec3 heldAt_{1e9f, 0, 0};
    double heldSince_ = 0;
};

ShooterSystem& shooterSystem();
Hooks& hooks();
void playSound(const std::string& sound, const engine::Vec3& at);

// The layer enemies' colliders live on; auto-fire looks for it.
inline constexpr int kEnemyLayer = 13;

} // namespace shooter
