/*
 * Works out each frame whether the player is low on health, then drives the looping heartbeat, the
 * label and the edge image from that one answer. voice_ holds the playing loop, or -1, and
 * beatClock_ restarts with it so sound and pulse begin together.
 */
#include "packages/shooter/LowHealthEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/ShooterSystem.h"
#include "packages/sound/SoundManager.h"

#include <algorithm>
#include <cmath>

namespace shooter {

using namespace engine;

void LowHealthEffect::stopBeat() {
    if (voice_ >= 0) sound::SoundManager::instance().stop(voice_);
    voice_ = -1;
}

void LowHealthEffect::onDisable() {
    stopBeat();
}

void LowHealthEffect::update() {
    const FpsPlayer* p = shooterSystem().player;
    const bool running = Time::timeScale() > 0;
    const bool low = p && !p->isDead() && p->hitPoints < threshold && threshold > 0;
    // 14 hit points of 35 give 1 - 0.4 = 0.6.
    strength_ = low ? std::clamp(1 - p->hitPoints / threshold, 0.0f, 1.0f) : 0.0f;
    if (low && running) {
        if (voice_ < 0 && heartbeat) {
            voice_ = sound::SoundManager::instance().playSound(heartbeat, heartbeatVolume, true);
            beatClock_ = 0;
        }
        beatClock_ += Time::deltaTime();
    } else {
        stopBeat();
    }
    // Each beat swells the edges and lets them ebb.
    const float beat = std::max(0.1f, beatSeconds);
    // Falls from 1 at the start of a beat to about 0.0025 at its end, then jumps back to 1. The
    // 0.1 s floor on the beat keeps the division from meeting zero.
    const float pulse = std::exp(-static_cast<float>(std::fmod(beatClock_, beat) / beat) * 6.0f);
    if (warning) {
        GameObject& label = warning->gameObject();
        if (label.activeSelf() != low) label.setActive(low);
        if (low) warning->color.a = 0.6f + 0.4f * pulse;
    }
    if (auto* image = gameObject().getComponent<ui::Image>()) {
        if (image->enabled() != low) image->setEnabled(low);
        if (low) image->color.a = std::min(1.0f, (0.55f + 0.45f * strength_) * (0.82f + 0.18f * pulse));
    }
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::LowHealthEffect, "LowHealthEffect");
