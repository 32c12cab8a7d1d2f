#include "packages/shooter/AnimationParameters.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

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
    if (pose_ == 0 && name.size() == 4 && name.starts_with("Die") && name[3] >= '1' && name[3] <= '3') {
        pose_ = name[3] - '0';
        fall_ = 0;
        standing_ = modelObject().transform().localRotation();
        if (Animator* b = body()) b->Fall(name);
    }
}

GameObject& AnimationParameters::modelObject() {
    return model.get() ? *model.get() : gameObject();
}

Animator* AnimationParameters::body() {
    if (!bodyLooked_) {
        body_ = modelObject().getComponent<Animator>();
        bodyLooked_ = true;
    }
    return body_.get();
}

void AnimationParameters::playAction(const std::string& clip) {
    if (Animator* b = body(); b && pose_ == 0) b->Play(clip);
}

void AnimationParameters::reactToHit(const Damage& damage, const std::string& bodyPart) {
    Animator* b = body();
    if (!b || pose_ != 0) return;
    const float height = damage.point.y - transform().position().y;
    const std::string part = bodyPart == "Head" ? "Head" : height < 0.9f ? "Legs" : "Body";
    // A shot travelling against the way he faces came from in front of him.
    const bool front = glm::dot(damage.direction, modelObject().transform().forward()) < 0;
    b->React("Hit" + part + (front ? "Front" : "Back"));
}

void AnimationParameters::start() {
    lastPosition_ = transform().position();
}

// The skinned body walks at the speed the enemy covers ground, in the direction it goes relative
// to the way it faces; it is alert while running or shooting and raises the rifle to shoot.
void AnimationParameters::driveBody() {
    Animator* b = body();
    const float dt = Time::deltaTime();
    if (!b || dt <= 0) return;
    const Vec3 at = transform().position();
    Vec3 moved = at - lastPosition_;
    lastPosition_ = at;
    moved.y = 0;
    const float speed = glm::length(moved) / dt;
    // Smoothed over a few frames: the crowd's steering and the fixed physics steps make the
    // distance covered in one frame uneven.
    const float k = std::min(1.0f, dt * 8);
    speed_ += (std::min(speed, 10.0f) - speed_) * k;
    if (speed > 0.2f) {
        const Vec3 f = modelObject().transform().forward();
        const float dir = glm::degrees(std::atan2(f.z * moved.x - f.x * moved.z, f.x * moved.x + f.z * moved.z));
        direction_ = dir;
    }
    const int state = getInteger("AnimState");
    b->speed = speed_;
    b->direction = direction_;
    b->alert = state == 2 || state == 3;
    b->aim = state == 3 ? 1.0f : 0.0f;
}

void AnimationParameters::update() {
    if (pose_ == 0) {
        driveBody();
        return;
    }
    if (fall_ >= 1) return;
    fall_ = std::min(1.0f, fall_ + Time::deltaTime() / std::max(0.01f, fallTime));
    if (body()) return; // a skinned body falls by its death clip
    // Backwards, forwards or onto the side, easing in like a body giving way.
    static const Vec3 axes[] = {{-1, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    const float angle = 90 * fall_ * fall_;
    modelObject().transform().setLocalRotation(standing_ * glm::angleAxis(glm::radians(angle), axes[pose_ - 1]));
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
