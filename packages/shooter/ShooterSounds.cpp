/*
 * Turns named sound events into clips played at a volume and balance worked out from the player's
 * view. While enabled, the component is bound as the sound hook, so an event goes to play, which
 * picks a clip, measures distance and bearing, asks for a mix and hands the result to the sound
 * manager. Without a player, distance and side stay zero and the sound plays centred.
 */
#include "packages/shooter/ShooterSounds.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Random.h"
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

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}
bool isFootstep(const std::string& s) {
    return s == "Footstep" || s == "EnemyFootstep";
}
bool isShout(const std::string& s) {
    return s == "EnemyAlert" || s == "EnemyLost";
}
} // namespace

// The returned pointer refers to a member or a list element, so it must not be kept across a
// change to those lists. Names starting with "Fire" are settled first: a gun's own clip wins if it
// is loaded, otherwise the shared one is used.
const AudioClip* ShooterSounds::clipFor(const std::string& sound) const {
    if (startsWith(sound, "Fire")) {
        for (const NamedSound& s : weaponFire)
            if (s.sound == sound && s.clip) return &s.clip;
        return &fire;
    }
    if (isFootstep(sound)) {
        if (footsteps.empty()) return nullptr;
        return &footsteps[static_cast<size_t>(Random::range(0, static_cast<int>(footsteps.size())))];
    }
    if (sound == "EnemyFire") return &enemyFire;
    if (sound == "Reload") return &reload;
    if (sound == "Empty") return &empty;
    if (sound == "Explosion") return &explosion;
    if (sound == "PlayerHurt") return &playerHurt;
    if (sound == "PlayerDeath") return &playerDeath;
    if (sound == "EnemyDeath") return &enemyDeath;
    if (sound == "Pickup") return &pickup;
    if (sound == "Throw") return &throwGrenade;
    if (sound == "HitConfirm") return &hitConfirm;
    if (sound == "HeadShot") return &headShot;
    if (sound == "Switch") return &switchWeapon;
    if (sound == "EnemyAlert") return &enemyAlert;
    if (sound == "EnemyLost") return &enemyLost;
    return nullptr;
}

SoundMix ShooterSounds::mixFor(const std::string& sound, float distance, float side) const {
    SoundMix m;
    const float d = std::max(0.0f, distance);
    const float near = std::max(0.1f, nearDistance);
    // Sounds of the body fade out over a short reach; the player's own steps stay under the guns.
    const auto fadeOver = [&](float reach, float level) {
        if (d > reach) return false;
        // The fade is squared. With near 4 and reach 16, an enemy step at 10 m has t = 0.5 and a
        // gain of 0.7 * 0.25 = 0.175. A reach no longer than near gives no fade, just a cut-off.
        const float t = reach > near ? std::clamp((d - near) / (reach - near), 0.0f, 1.0f) : 0.0f;
        m.gain = level * (1 - t) * (1 - t);
        return true;
    };
    if (isFootstep(sound)) {
        m.audible = fadeOver(footstepDistance, sound == "Footstep" ? 0.45f : 0.7f);
    } else if (isShout(sound)) {
        m.audible = fadeOver(shoutDistance, 1.0f);
    } else {
        // Loud sounds: inverse distance, never quieter than at the hearing distance, and gone at
        // twice that.
        const float far = std::max(near, hearingDistance);
        m.audible = d <= 2 * far;
        // With near 4 and far 60, the gain is 1 up to 4 m, 0.2 at 20 m, and stays at about 0.067
        // from 60 m to the cut-off at 120 m. Since far is at least near, the clamp's lower bound
        // cannot pass 1.
        m.gain = std::clamp(near / std::max(d, near), near / far, 1.0f);
    }
    if (!m.audible || m.gain <= 0.001f) return SoundMix{};
    // A sound at the player's ears is in the middle; farther off, its bearing places it.
    m.pan = std::clamp(side, -1.0f, 1.0f) * std::min(1.0f, d / near) * 0.8f;
    return m;
}

void ShooterSounds::play(const std::string& sound, const Vec3& at) {
    const AudioClip* clip = clipFor(sound);
    // A known event may still have an empty clip, so both the pointer and the clip are tested.
    if (!clip || !*clip) return;
    float distance = 0, side = 0;
    if (FpsPlayer* p = shooterSystem().player) {
        const Vec3 to = at - p->eyePosition();
        distance = glm::length(to);
        const Vec3 fwd = p->aimDirection();
        const Vec3 right(fwd.z, 0, -fwd.x);
        const Vec3 flat(to.x, 0, to.z);
        // Looking straight up or down, or a sound directly overhead, leaves no horizontal bearing
        // to normalise; side then stays 0.
        if (glm::length(right) > 1e-4f && glm::length(flat) > 1e-4f)
            side = glm::dot(glm::normalize(flat), glm::normalize(right));
    }
    const SoundMix m = mixFor(sound, distance, side);
    if (!m.audible) return;
    auto& sm = sound::SoundManager::instance();
    const int id = sm.playSound(*clip, volume * m.gain);
    if (m.pan != 0)
        if (auto a = sm.getAudio(id))
            if (AudioDevice* device = AudioDevice::current()) device->setPan(a->voice(), m.pan);
}

void ShooterSounds::onEnable() {
    hooks().playSound = {this, Binding{this}};
}

void ShooterSounds::onDisable() {
    // Another component may have bound the hook since, and its binding must survive.
    if (hooks().playSound.ownedBy(this)) hooks().playSound = nullptr;
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::ShooterSounds, "ShooterSounds");
