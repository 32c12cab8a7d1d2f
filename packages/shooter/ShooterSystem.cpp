#include "packages/shooter/ShooterSystem.h"

#include "engine/core/Runtime.h"
#include "packages/shooter/Enemy.h"

namespace shooter {

void ShooterSystem::addEnemy(Enemy& e) {
    e.index_ = enemies_.size();
    enemies_.push_back(&e);
}

void ShooterSystem::removeEnemy(Enemy& e) {
    if (e.index_ >= enemies_.size() || enemies_[e.index_] != &e) return;
    enemies_[e.index_] = enemies_.back();
    enemies_[e.index_]->index_ = e.index_;
    enemies_.pop_back();
}

void ShooterSystem::noise(const engine::Vec3& at, float radius) {
    const auto list = enemies_; // a listener may switch itself off
    for (Enemy* e : list) {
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
    auto& h = hooks();
    if (h.playSound) h.playSound(sound, at);
}

GSA_REGISTER_SYSTEM(ShooterSystem, 200);

} // namespace shooter
