/*
 * Keeps the live enemies in a flat list, passes noises to them, and sends sound events to the
 * installed hook and the on-screen cues. Each enemy stores its own position in the list, so adding
 * and removing must keep the two in step. Once a frame the player's holding place is checked
 * before the crowd is stepped.
 */
#include "packages/shooter/ShooterSystem.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "packages/shooter/Enemy.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/SoundCues.h"

namespace shooter {

ShooterSystem::ShooterSystem(engine::Runtime&) {
    // Soldiers' bodies are not ground or walls for the walking map.
    engine::setNavigationLayers(engine::Physics::kDefaultRaycastLayers & ~(1 << kEnemyLayer));
}

void ShooterSystem::afterUpdate() {
    const double now = engine::Time::time();
    if (const FpsPlayer* current = player) {
        const engine::Vec3 p = current->transform().position();
        // The anchor moves only when the player is over 3 m from it, so pacing 2 m either way
        // keeps the old time.
        if (glm::length(p - heldAt_) > 3.0f) {
            heldAt_ = p;
            heldSince_ = now;
        }
    }
    if (enemies_.empty()) return;
    if (engine::NavMesh* nav = engine::builtNavigation(); nav && nav->agentCount() > 0)
        nav->updateCrowd(engine::Time::deltaTime());
}

void ShooterSystem::addEnemy(Enemy& e) {
    e.index_ = enemies_.size();
    enemies_.push_back(&e);
}

void ShooterSystem::removeEnemy(Enemy& e) {
    // A repeated removal does nothing, since the stale index is past the end or names another
    // enemy.
    if (e.index_ >= enemies_.size() || enemies_[e.index_] != &e) return;
    // The last enemy fills the gap, so order is not kept: removing index 1 of 4 moves index 3
    // there.
    enemies_[e.index_] = enemies_.back();
    enemies_[e.index_]->index_ = e.index_;
    enemies_.pop_back();
}

const Enemy* ShooterSystem::flanker() const {
    const Enemy* e = flanker_.get();
    return e && e->isActiveAndEnabled() && e->state() != EnemyState::Dead ? e : nullptr;
}

void ShooterSystem::takeFlank(const Enemy& e) {
    flanker_ = &e;
}

void ShooterSystem::giveBackFlank(const Enemy& e) {
    // A late call from a former flanker leaves his successor in place.
    if (flanker_.get() == &e) flanker_ = nullptr;
}

void ShooterSystem::noise(const engine::Vec3& at, float radius) {
    const auto list = enemies_; // a listener may switch itself off
    for (Enemy* e : list) {
        // The shorter range wins: radius 40 against a hearingRange of 25 reaches 25 m.
        const float reach = std::min(radius, e->hearingRange);
        const engine::Vec3 d = e->transform().position() - at;
        if (glm::dot(d, d) <= reach * reach) e->hearNoise(at);
    }
}

ShooterSystem& shooterSystem() {
    return *engine::Runtime::current().system<ShooterSystem>();
}
Hooks& hooks() {
    return shooterSystem().hooks;
}

void playSound(const std::string& sound, const engine::Vec3& at) {
    if (!engine::Runtime::exists()) return;
    ShooterSystem& s = shooterSystem();
    if (s.hooks.playSound) s.hooks.playSound(sound, at);
    if (SoundCues* cues = s.soundCues) cues->hear(sound, at);
}

GSA_REGISTER_SYSTEM(ShooterSystem, 200);

} // namespace shooter
