#pragma once
// A component the renderer lists while it is enabled on a shown object: it joins its list in the
// registry when enabled and leaves when disabled, hidden or destroyed (also when freed without being
// disabled first, as a scene's objects are at shutdown).
//   class Camera : public RenderListed<Camera> { ... };
// `Base` is the component class it extends (a SkinnedMeshRenderer is an animation body too).
#include "engine/core/Component.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

template <class T, class Base = Component> class RenderListed : public Base {
  public:
    ~RenderListed() override { leave(); }

  protected:
    void onEnable() override {
        listed_ = static_cast<T*>(this);
        renderRegistry().listOf<T>().add(listed_, slot_);
    }
    void onDisable() override { leave(); }

  private:
    friend struct RenderRegistry;
    // Kept as joined, so leaving while the derived part is already gone compares only an address.
    void leave() { renderRegistry().listOf<T>().remove(listed_, slot_); }
    T* listed_ = nullptr;
    int slot_ = -1;
};

} // namespace engine
