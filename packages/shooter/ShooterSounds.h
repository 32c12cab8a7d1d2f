#pragma once
// Plays the framework's sound events through the sound manager while it is enabled: one clip per
// event, quieter the farther from the player it happens. For levels without a game of their own
// (the sample yard); a game binds the sound hook itself.
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"

#include <string>

namespace shooter {

class ShooterSounds : public engine::Component {
  public:
    engine::AudioClip fire, enemyFire, reload, empty, explosion, playerHurt, playerDeath, enemyDeath, pickup,
        throwGrenade;
    float volume = 0.8f; // 0 to 1
    float hearingDistance = 60; // beyond it a sound plays at its quietest

    // The clip bound to a sound event; null for an unknown one.
    const engine::AudioClip* clipFor(const std::string& sound) const;
    void play(const std::string& sound, const engine::Vec3& at);

    static void reflect(engine::Reflect<ShooterSounds>& r) {
        r.field("fire", &ShooterSounds::fire)
            .field("enemyFire", &ShooterSounds::enemyFire)
            .field("reload", &ShooterSounds::reload)
            .field("empty", &ShooterSounds::empty)
            .field("explosion", &ShooterSounds::explosion)
            .field("playerHurt", &ShooterSounds::playerHurt)
            .field("playerDeath", &ShooterSounds::playerDeath)
            .field("enemyDeath", &ShooterSounds::enemyDeath)
            .field("pickup", &ShooterSounds::pickup)
            .field("throwGrenade", &ShooterSounds::throwGrenade)
            .field("volume", &ShooterSounds::volume)
            .field("hearingDistance", &ShooterSounds::hearingDistance);
    }

  protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace shooter
