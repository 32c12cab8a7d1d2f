#pragma once
// Finding, copying, destroying and keeping scene objects.
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Runtime.h"

#include <functional>
#include <string_view>
#include <vector>

namespace engine {

// A shown object by name (or by a "/"-joined path from a root), across the current scene and the
// surviving objects; null when none.
GameObject* find(std::string_view name);

// Calls fn for every object of the current scene and the surviving objects, hidden ones included
// (but not the contents of a hidden template copy that were never built); stops when fn returns false.
void forEachObject(const std::function<bool(GameObject&)>& fn);

// The first enabled component of that type on a shown object.
template <class T> T* findObjectOfType() {
    T* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return true;
        for (auto* c : o.getComponents<T>())
            if (c->isActiveAndEnabled()) {
                found = c;
                return false;
            }
        return true;
    });
    return found;
}

// Every enabled component of that type on a shown object, in hierarchy order.
template <class T> std::vector<T*> findObjectsOfType() {
    std::vector<T*> found;
    forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return true;
        for (auto* c : o.getComponents<T>())
            if (c->isActiveAndEnabled()) found.push_back(c);
        return true;
    });
    return found;
}

// Copies a template to the root of the current scene at a position and rotation, named after the
// template followed by "(Clone)". Its creation and enable handlers run inside this call.
GameObject* instantiate(const ObjectTemplate& tmpl, const Vec3& position, const Quat& rotation);
GameObject* instantiate(const ObjectTemplate& tmpl);

// Builds and attaches a copy of a template (the scene loader registers it, so the core knows no file
// format). Returns null, with an error line, when the copy fails.
using TemplateCopier = GameObject* (*)(const ObjectTemplate&, const Vec3& position, const Quat& rotation);
void registerTemplateCopier(TemplateCopier copier);

// Destroys an object (with its children) or a component at the end of the frame (between frames: at
// the end of the next one, or when a scene change clears the scene). It reads as destroyed at once.
void destroy(GameObject* object);
void destroy(Component* component);

// Keeps a root object (and its children) alive across scene changes.
void dontDestroyOnLoad(GameObject* object);

// The singleton rule: the first instance registers itself and survives scene changes; a later one
// discards itself (or its whole object). Call from the creation handler; true when `self` is the
// registered instance.
template <class T> bool registerSingleton(T*& instance, T* self, bool discardWholeObject = false) {
    if (instance && instance != self) {
        if (discardWholeObject)
            destroy(&self->gameObject());
        else
            destroy(static_cast<Component*>(self));
        return false;
    }
    instance = self;
    dontDestroyOnLoad(self->gameObject().root());
    return true;
}

} // namespace engine
