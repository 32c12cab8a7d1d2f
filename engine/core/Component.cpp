#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy() && !owner_->isDestroyed();
}

bool Component::isDestroyed() const {
    return destroyed_ || !owner_ || owner_->isDestroyed();
}

std::weak_ptr<Component> Component::weak() const {
    if (!self_) self_ = std::shared_ptr<Component>(const_cast<Component*>(this), [](Component*) {});
    return self_;
}

const std::string& Component::typeName() const {
    static const std::string unknown = "Component";
    return type_ ? type_->name : unknown;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) return;
    if (enabled && !enableCalled_) {
        enableCalled_ = true;
        onEnable();
    } else if (!enabled && enableCalled_) {
        enableCalled_ = false;
        onDisable();
    }
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!routine.valid()) return {};
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) {
        Log::warning("Routine not started: object \"{}\" is hidden", owner_ ? owner_->name() : std::string{});
        return {};
    }
    auto slot = std::make_unique<RoutineSlot>();
    slot->id = Runtime::current().routines().nextId();
    slot->routine = std::move(routine);
    RoutineSlot* raw = slot.get();
    routines_.push_back(std::move(slot));
    RoutineScheduler::resume(*raw); // runs at once up to its first wait
    return RoutineHandle{raw->id};
}

void Component::stopRoutine(RoutineHandle handle) {
    if (!handle) return;
    for (auto& s : routines_) {
        if (s->id != handle.id) continue;
        s->stopRequested = true;
        if (!s->running) s->routine.reset();
    }
}

void Component::stopAllRoutines() {
    for (auto& s : routines_) {
        s->stopRequested = true;
        if (!s->running) s->routine.reset();
    }
}

bool Component::isRoutineRunning(RoutineHandle handle) const {
    for (auto& s : routines_)
        if (s->id == handle.id) return s->routine.valid() && !s->stopRequested;
    return false;
}

size_t Component::routineCount() const {
    size_t n = 0;
    for (auto& s : routines_)
        if (s->routine.valid() && !s->stopRequested) ++n;
    return n;
}

} // namespace engine
