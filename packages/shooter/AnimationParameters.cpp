/*
 * Plays an enemy's death as a tilt of its model and later clears the body away. setTrigger picks
 * the pose and stores the upright rotation, and update turns the model from it frame by frame;
 * CorpseRemoval, once enabled, runs its own coroutine and reads nothing from the fall.
 */
#include "packages/shooter/AnimationParameters.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace shooter {

using namespace engine;

void AnimationParameters::setInteger(const std::string& name, int value) {
    if (std::find(integers.begin(), integers.end(), name) == integers.end()) {
        Log::warning("Animation parameter \"{}\" does not exist", name);
        return;
    }
    values_[name] = value;
}

int AnimationParameters::getInteger(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? 0 : it->second;
}

void AnimationParameters::setTrigger(const std::string& name) {
    if (std::find(triggers.begin(), triggers.end(), name) == triggers.end()) {
        Log::warning("Animation parameter \"{}\" does not exist", name);
        return;
    }
    fired_.push_back(name);
    // The first death trigger wins, as pose_ is never reset; later ones are only recorded. "Die2"
    // gives pose 2.
    if (pose_ == 0 && name.size() == 4 && name.starts_with("Die") && name[3] >= '1' && name[3] <= '3') {
        pose_ = name[3] - '0';
        fall_ = 0;
        GameObject* m = model.get() ? model.get() : &gameObject();
        standing_ = m->transform().localRotation();
    }
}

void AnimationParameters::update() {
    if (pose_ == 0 || fall_ >= 1) return;
    fall_ = std::min(1.0f, fall_ + Time::deltaTime() / std::max(0.01f, fallTime));
    // Backwards, forwards or onto the side, easing in like a body giving way.
    static const Vec3 axes[] = {{-1, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Squaring starts the fall slowly: 22.5 degrees at half time, 90 at the end. Each frame turns
    // from standing_, so no error builds up.
    const float angle = 90 * fall_ * fall_;
    GameObject* m = model.get() ? model.get() : &gameObject();
    m->transform().setLocalRotation(standing_ * glm::angleAxis(glm::radians(angle), axes[pose_ - 1]));
}

void CorpseRemoval::onEnable() {
    startRoutine(Remove());
}

Routine CorpseRemoval::Remove() {
    co_await WaitForSeconds{delay};
    const Vec3 start = transform().position();
    // With sinkTime 0 the loop is skipped and the object goes straight after the delay.
    for (float t = 0; t < sinkTime;) {
        co_await NextFrame{};
        t += Time::deltaTime();
        transform().setPosition(start -
                                Vec3(0, sinkDepth * std::min(1.0f, t / std::max(0.01f, sinkTime)), 0));
    }
    destroy(&gameObject());
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::AnimationParameters, "AnimationParameters");
GSA_COMPONENT_NAMED(shooter::CorpseRemoval, "CorpseRemoval");
