#include "packages/shooter/ShooterSounds.h"

#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/ShooterSystem.h"
#include "packages/sound/SoundManager.h"

#include <algorithm>

namespace shooter {

using namespace engine;

namespace {
// The bound hook; recognisable, so a component only unbinds its own.
struct Binding {
    ShooterSounds* sounds;
    void operator()(const std::string& sound, const Vec3& at) const { sounds->play(sound, at); }
};
} // namespace

const AudioClip* ShooterSounds::clipFor(const std::string& sound) const {
    if (sound == "Fire") return &fire;
    if (sound == "EnemyFire") return &enemyFire;
    if (sound == "Reload") return &reload;
    if (sound == "Empty") return &empty;
    if (sound == "Explosion") return &explosion;
    if (sound == "PlayerHurt") return &playerHurt;
    if (sound == "PlayerDeath") return &playerDeath;
    if (sound == "EnemyDeath") return &enemyDeath;
    if (sound == "Pickup") return &pickup;
    if (sound == "Throw") return &throwGrenade;
    return nullptr;
}

void ShooterSounds::play(const std::string& sound, const Vec3& at) {
    const AudioClip* clip = clipFor(sound);
    if (!clip || !*clip) return;
    float v = volume;
    if (FpsPlayer* p = shooterSystem().player) {
        const float d = glm::length(at - p->eyePosition());
        v *= std::clamp(1 - d / std::max(1.0f, hearingDistance), 0.15f, 1.0f);
    }
    sound::SoundManager::instance().playSound(*clip, v);
}

void ShooterSounds::onEnable() {
    hooks().playSound = {this, Binding{this}};
}

void ShooterSounds::onDisable() {
    if (hooks().playSound.ownedBy(this)) hooks().playSound = nullptr;
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::ShooterSounds, "ShooterSounds");
