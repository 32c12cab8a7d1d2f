#pragma once
// A reference to a component that reads as null once the component or its object is destroyed, so a
// holder that outlives what it points at (a surviving object keeping parts of a scene's interface)
// never touches freed memory. In scene files and driver answers: the path of the carrying object.
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"

namespace engine {

template <class T> class ComponentRef {
  public:
    ComponentRef() = default;
    ComponentRef(T* component)
        : object_(component ? &component->gameObject() : nullptr), component_(component) {}

    T* get() const {
        GameObject* o = object_.get();
        if (!o || !component_) return nullptr;
        for (T* c : o->getComponents<T>()) // compares addresses only: nothing freed is read
            if (c == component_) return c;
        return nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

  private:
    ObjectRef object_;
    T* component_ = nullptr;
};

template <class T> struct FieldIO<ComponentRef<T>> {
    static void read(const Json& j, ComponentRef<T>& v, LoadContext& ctx) {
        v = {};
        if (j.is_null()) return;
        if (!j.is_string()) throw FieldError("expected an object path");
        std::string path = j.get<std::string>();
        ComponentRef<T>* target = &v;
        ctx.defer([target, path, &ctx] {
            GameObject* o = ctx.resolveObject(path);
            T* c = o->getComponent<T>();
            if (!c) throw FieldError("object \"" + path + "\" has no such component");
            *target = ComponentRef<T>(c);
        });
    }
    static Json write(const ComponentRef<T>& v) {
        T* c = v.get();
        return c ? Json(c->gameObject().path()) : Json(nullptr);
    }
};

} // namespace engine
