/*
 * Implements a component's own part of its life: cast tables per type, default phase handlers,
 * enabling and timed routines. enableCalled_ pairs each onEnable with one onDisable, and the
 * runtime is told before either hook runs from here. Routines sit in slots the component owns;
 * starting one registers it with the runtime and runs its first stretch immediately, while
 * stopping marks the slot and leaves it in the list.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {

size_t detail::nextTypeKey() {
    static size_t next = 0;
    return next++;
}

CastTable& castTableFor(const std::type_info& dynamicType) {
    // Each table has its own heap allocation and is not removed here, so a returned reference
    // stays valid while the map grows.
    static std::unordered_map<std::type_index, std::unique_ptr<CastTable>> tables;
    auto& t = tables[std::type_index(dynamicType)];
    if (!t) t = std::make_unique<CastTable>();
    return *t;
}

Component::~Component() = default;

void Component::update() {
    if (Runtime::exists()) Runtime::current().phaseNotOverridden(*this, Phase::Update);
}
void Component::lateUpdate() {
    if (Runtime::exists()) Runtime::current().phaseNotOverridden(*this, Phase::LateUpdate);
}
void Component::fixedUpdate() {
    if (Runtime::exists()) Runtime::current().phaseNotOverridden(*this, Phase::FixedUpdate);
}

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
    // The deleter does nothing, so this pointer only tracks lifetime: self_ goes with the
    // component and the weak handles expire. Locking a handle therefore does not keep the
    // component alive.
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
    if (owner_) owner_->touch();
    // On a hidden object only the flag changes, and neither hook runs here.
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) return;
    if (enabled && !enableCalled_) {
        // Set before the hook, so an onEnable that calls setEnabled(false) reaches the branch
        // below and gets its onDisable.
        enableCalled_ = true;
        Runtime::current().componentEnabled(*this);
        onEnable();
    } else if (!enabled && enableCalled_) {
        enableCalled_ = false;
        Runtime::current().componentDisabled(*this);
        onDisable();
    }
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!routine.valid()) return {};
    // Only the object's activity counts, not enabled_: a disabled component can still start a
    // routine.
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) {
        Log::warning("Routine not started: object \"{}\" is hidden", owner_ ? owner_->name() : std::string{});
        return {};
    }
    auto slot = std::make_unique<RoutineSlot>();
    slot->id = Runtime::current().routines().nextId();
    slot->routine = std::move(routine);
    // The slot is listed before it first runs, because that stretch may itself start or stop
    // routines. The raw pointer survives growth of the vector, since the slots are separate
    // allocations.
    RoutineSlot* raw = slot.get();
    routines_.push_back(std::move(slot));
    Runtime::current().routineStarted(*this);
    RoutineScheduler::resume(*raw); // runs at once up to its first wait
    return RoutineHandle{raw->id};
}

void Component::stopRoutine(RoutineHandle handle) {
    if (!handle) return;
    for (auto& s : routines_) {
        if (s->id != handle.id) continue;
        s->stopRequested = true;
        // A routine stopping itself is still executing, so it is only marked, not destroyed
        // underneath itself.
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
    // Finished or stopped slots can still be in the list, so its size would count too many.
    size_t n = 0;
    for (auto& s : routines_)
        if (s->routine.valid() && !s->stopRequested) ++n;
    return n;
}

} // namespace engine
