#pragma once
// Components: behaviour attached to a scene object. The engine calls the entry points below;
// a component overrides the ones it needs.
#include "engine/core/Routine.h"
#include "engine/core/TypeKey.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <typeinfo>
#include <vector>

namespace engine {

// Whether components of one dynamic type are a T, per T's typeKey: -1 not asked yet. One
// dynamic_cast answers the first time a pair is met; component lookups then cast nothing. For an
// interface beside Component the table also keeps where that base sits from the Component part
// (the same for every object of one dynamic type).
struct CastTable {
    std::vector<int8_t> isA;
    std::vector<std::ptrdiff_t> offset;
};
CastTable& castTableFor(const std::type_info& dynamicType);

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;

class Component {
  public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    // True from the call that destroys it (or its object) on, before it is freed at the frame's end.
    bool isDestroyed() const;
    // A handle that expires when this component is freed; ComponentRef and Callback hold it.
    std::weak_ptr<Component> weak() const;

    // A disabled component gets no per-frame, physics-step or trigger calls.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // This component as a T (its class or a base of it), or null.
    template <class T> T* as() { return const_cast<T*>(std::as_const(*this).template as<T>()); }
    template <class T> const T* as() const {
        if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
            return this;
        } else {
            if (!casts_) return dynamic_cast<const T*>(this);
            const size_t key = typeKey<std::remove_cv_t<T>>();
            auto& isA = casts_->isA;
            if (key >= isA.size()) isA.resize(key + 1, -1);
            if constexpr (std::is_base_of_v<Component, T>) {
                if (isA[key] < 0) isA[key] = dynamic_cast<const T*>(this) ? 1 : 0;
                return isA[key] ? static_cast<const T*>(this) : nullptr;
            } else {
                // Another base beside Component: cast once, then step by the kept offset.
                const char* self = reinterpret_cast<const char*>(this);
                if (isA[key] < 0) {
                    const T* t = dynamic_cast<const T*>(this);
                    if (key >= casts_->offset.size()) casts_->offset.resize(key + 1, 0);
                    if (t) casts_->offset[key] = reinterpret_cast<const char*>(t) - self;
                    isA[key] = t ? 1 : 0;
                }
                return isA[key] ? reinterpret_cast<const T*>(self + casts_->offset[key]) : nullptr;
            }
        }
    }

    // The registered type (name, fields, operations), or null for unregistered components.
    const TypeInfo* typeInfo() const { return type_; }
    const std::string& typeName() const;

    // Timed routines. A routine runs at once up to its first wait.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();
    bool isRoutineRunning(RoutineHandle handle) const;
    size_t routineCount() const;

  protected:
    Component() = default;

    // Entry points. An override never calls the base's update, lateUpdate or fixedUpdate: the base
    // tells the runtime that the component has none, and it is not called for that phase again.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update();
    virtual void lateUpdate();
    virtual void fixedUpdate();
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // A declared field was written while running (the driver's set): apply it as if loaded with it.
    virtual void onValidate() {}
    // Checks the scene data this component needs, once the scene file's references are resolved and
    // before anything is shown: "field: what is wrong", or empty when all is in place. A complaint
    // fails the load with the file, the object's path and the field.
    virtual std::string validate() const { return {}; }
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    // The window lost (false) or regained (true) the input focus.
    virtual void onApplicationFocus(bool /*hasFocus*/) {}
    // The application went to the background or was minimised (true), or came back (false).
    virtual void onApplicationPause(bool /*paused*/) {}

  private:
    friend class GameObject;
    friend class Runtime;
    friend class RoutineScheduler;
    friend struct ComponentAccess;
    friend class SceneBuilder;

    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    int updateSlot_ = -1;
    uint64_t seq_ = 0;       // creation order, from the runtime
    uint8_t inPhases_ = 0;   // bit per phase list of the runtime this component is in
    uint8_t noPhases_ = 0;   // phases whose handler it does not override (found on the first call)
    CastTable* casts_ = nullptr;
    std::vector<std::unique_ptr<RoutineSlot>> routines_;
    mutable std::shared_ptr<Component> self_; // owns nothing: only its weak handles' liveness
};

// Lets the engine's own subsystems (physics, interface) call the protected entry points.
struct ComponentAccess {
    static void triggerEnter(Component& c, Collider& other) { c.onTriggerEnter(other); }
    static void triggerStay(Component& c, Collider& other) { c.onTriggerStay(other); }
    static void triggerExit(Component& c, Collider& other) { c.onTriggerExit(other); }
    static void collisionEnter(Component& c, const Collision& col) { c.onCollisionEnter(col); }
    static void validate(Component& c) { c.onValidate(); }
};

} // namespace engine
