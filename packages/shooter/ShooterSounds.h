#pragma once
// Plays the framework's sound events through the sound manager while it is enabled: one clip per
// event, mixed by where it happens. Gunfire and explosions fall off with distance but stay faintly
// audible across the level; footsteps and shouts carry only so far; everything sits between the
// speakers by its bearing from the player's view. A game scene binds it as the sound hook.
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace shooter {

// A clip for a sound event of its own name (a gun's "FireM4").
struct NamedSound {
    std::string sound;
    engine::AudioClip clip;
    static void reflect(engine::Reflect<NamedSound>& r) {
        r.field("sound", &NamedSound::sound).field("clip", &NamedSound::clip);
    }
};

// How loud and where a sound event reaches the player.
struct SoundMix {
    bool audible = false;
    float gain = 0; // 0..1, before the component's volume
    float pan = 0;  // -1 left .. 1 right
};

class ShooterSounds : public engine::Component {
  public:
    engine::AudioClip fire, enemyFire, reload, empty, explosion, playerHurt, playerDeath, enemyDeath, pickup,
        throwGrenade, hitConfirm, headShot, switchWeapon, enemyAlert, enemyLost;
    std::vector<engine::AudioClip> footsteps;   // one picked at random for each step
    std::vector<NamedSound> weaponFire;         // each gun's shot; a gun without one plays `fire`
    float volume = 0.8f;         // 0 to 1
    float hearingDistance = 60;  // metres: gunfire this far away plays at its quietest
    float nearDistance = 4;      // metres: closer than this a sound plays at full volume
    float footstepDistance = 16; // metres: steps farther away are not heard
    float shoutDistance = 45;    // metres: nor are shouts

    // The clip bound to a sound event; null for an unknown one.
    const engine::AudioClip* clipFor(const std::string& sound) const;
    // Loudness and balance of an event `distance` away, `side` the sine of its bearing from the
    // view (-1 hard left, 1 hard right).
    SoundMix mixFor(const std::string& sound, float distance, float side) const;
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
            .field("hitConfirm", &ShooterSounds::hitConfirm)
            .field("headShot", &ShooterSounds::headShot)
            .field("switchWeapon", &ShooterSounds::switchWeapon)
            .field("enemyAlert", &ShooterSounds::enemyAlert)
            .field("enemyLost", &ShooterSounds::enemyLost)
            .field("footsteps", &ShooterSounds::footsteps)
            .field("weaponFire", &ShooterSounds::weaponFire)
            .field("volume", &ShooterSounds::volume)
            .range(0, 1, "fraction")
            .field("hearingDistance", &ShooterSounds::hearingDistance)
            .range(0, 1000, "m")
            .field("nearDistance", &ShooterSounds::nearDistance)
            .range(0, 1000, "m")
            .field("footstepDistance", &ShooterSounds::footstepDistance)
            .range(0, 1000, "m")
            .field("shoutDistance", &ShooterSounds::shoutDistance)
            .range(0, 1000, "m");
    }

  protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace shooter
