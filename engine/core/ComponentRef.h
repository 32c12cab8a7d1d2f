#pragma once
// A reference to a component that reads as null once the component (or its object) is destroyed,
// as ObjectRef does for objects. Scene fields that refer to a component are of this type:
//   engine::ComponentRef<engine::ui::Text> cashText;   // "cashText": "Canvas/HUD/Cash"
//   if (cashText) cashText->text = "500";
#include "engine/core/Component.h"

#include <cstddef>
#include <memory>

namespace engine {

template <class T> class ComponentRef {
  public:
    ComponentRef() = default;
    ComponentRef(std::nullptr_t) {}
    ComponentRef(T* component) : component_(component) {
        if (component) ptr_ = static_cast<const Component*>(component)->weak();
    }

    // As ObjectRef: components live and die on the main thread, so an unexpired handle is enough.
    T* get() const {
        return !ptr_.expired() && !static_cast<const Component*>(component_)->isDestroyed() ? component_ : nullptr;
    }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

  private:
    T* component_ = nullptr;
    std::weak_ptr<Component> ptr_;
};

} // namespace engine
