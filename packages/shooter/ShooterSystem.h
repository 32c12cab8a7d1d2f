#pragma once
// What the shooter framework shares across one running game: the hooks a game installs
// (GameBoundary.h), the current player, the live enemies (for hearing and aiming), the pilot, the
// sound cues and the one soldier flanking. What it keeps across frames is held by references that
// read as null once their component is destroyed.
#include "engine/core/ComponentRef.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "packages/shooter/GameBoundary.h"
#include "packages/shooter/PlayerCommand.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Runtime;
} // namespace engine

namespace shooter {

class Enemy;
class FpsPlayer;
class SoundCues;

class ShooterSystem : public engine::System {
  public:
    explicit ShooterSystem(engine::Runtime&);
    // Steers the soldiers' crowd and keeps track of how long the player has held one place.
    void afterUpdate() override;

    Hooks hooks;
    // The enabled player (it sets itself when enabled).
    engine::ComponentRef<FpsPlayer> player;
    // Plays the player instead of the person's input while set (the autopilot).
    engine::ComponentRef<PlayerPilot> pilot;
    // Shows the sound events that matter on screen while set (it sets itself when enabled).
    engine::ComponentRef<SoundCues> soundCues;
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
    // The one soldier allowed to flank at a time (null: none). He holds the place from taking it
    // until he gives it back, dies, or is switched off or destroyed.
    const Enemy* flanker() const;
    void takeFlank(const Enemy& e);
    void giveBackFlank(const Enemy& e);

  private:
    engine::ComponentRef<const Enemy> flanker_;
    std::vector<Enemy*> enemies_;
    engine::Vec3 heldAt_{1e9f, 0, 0};
    double heldSince_ = 0;
};

ShooterSystem& shooterSystem();
void playSound(const std::string& sound, const engine::Vec3& at);

// The layer enemies' colliders live on; auto-fire looks for it.
inline constexpr int kEnemyLayer = 13;

} // namespace shooter
