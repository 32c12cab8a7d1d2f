#pragma once
// Engine subsystems (physics, input, rendering, audio) plug into the frame loop through this
// interface and register themselves, so the core knows none of them.
#include <functional>
#include <memory>

namespace engine {

class Runtime;
class Scene;

class System {
  public:
    virtual ~System() = default;
    virtual void frameBegin() {}             // before the physics steps: read input
    virtual void fixedStep(double /*dt*/) {} // after the physics-step handlers: simulate, notify
    virtual void afterUpdate() {}            // after per-frame handlers and routines
    virtual void render() {}                 // draw the frame
    virtual void frameEnd() {}               // after deferred destruction: clear the frame's input
    virtual void betweenFrames() {}          // after the frame: switch scenes
    virtual void sceneUnloading(Scene&) {}   // before a scene's objects are destroyed
};

using SystemFactory = std::function<std::unique_ptr<System>(Runtime&)>;

struct SystemRegistrar {
    // Lower order runs first in every phase.
    SystemRegistrar(int order, SystemFactory factory);
};

} // namespace engine

#define GSA_SYSTEM_CAT2(a, b) a##b
#define GSA_SYSTEM_CAT(a, b) GSA_SYSTEM_CAT2(a, b)
#define GSA_REGISTER_SYSTEM(Type, order)                                                                     \
    static ::engine::SystemRegistrar GSA_SYSTEM_CAT(gsaSystemRegistrar_, __LINE__)(                          \
        order, [](::engine::Runtime& rt) -> std::unique_ptr<::engine::System> {                              \
            return std::make_unique<Type>(rt);                                                               \
        })
