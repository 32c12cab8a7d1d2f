/*
 * Finds, copies, destroys and preserves scene objects through the current Runtime. Searches take
 * the active scene before the persistent one, so a match in the active scene wins. Destruction and
 * moves between scenes are handed to the Runtime, and instantiate() relies on a copier function
 * that must be registered beforehand.
 */
#include "engine/core/Objects.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Goes depth first, parent before children. False means fn asked to stop and is passed up through
// the levels; a destroyed object returns true, so its subtree is skipped while the walk goes on.
bool walk(GameObject& o, const std::function<bool(GameObject&)>& fn) {
    if (o.isDestroyed()) return true;
    if (!fn(o)) return false;
    if (!o.contentsBuilt()) return true; // hidden, and nothing in it made yet
    for (int i = 0; i < o.childCount(); ++i)
        if (!walk(*o.child(i), fn)) return false;
    return true;
}
} // namespace

void forEachObject(const std::function<bool(GameObject&)>& fn) {
    Runtime& rt = Runtime::current();
    for (Scene* s : {&rt.activeScene(), &rt.persistentScene()}) {
        // Iterates over a copy, so fn may add or remove roots without invalidating the loop.
        auto roots = s->roots();
        for (auto& r : roots)
            if (!walk(*r, fn)) return;
    }
}

GameObject* find(std::string_view name) {
    GameObject* found = nullptr;
    const bool isPath = name.find('/') != std::string_view::npos;
    if (isPath) {
        const size_t slash = name.find('/');
        Runtime& rt = Runtime::current();
        for (Scene* s : {&rt.activeScene(), &rt.persistentScene()}) {
            for (auto& r : s->roots()) {
                if (r->name() != name.substr(0, slash) || r->isDestroyed()) continue;
                // For "Door/Frame/Lock" the root must be named "Door" and findPath receives
                // "Frame/Lock". An inactive result does not end the search: later roots of the
                // same name are still tried.
                GameObject* o = r->findPath(name.substr(slash + 1));
                if (o && o->activeInHierarchy()) return o;
            }
        }
        return nullptr;
    }
    forEachObject([&](GameObject& o) {
        if (o.activeInHierarchy() && o.name() == name) {
            found = &o;
            return false;
        }
        return true;
    });
    return found;
}

GameObject* instantiate(const ObjectTemplate& tmpl) {
    return instantiate(tmpl, Vec3(0), Quat(1, 0, 0, 0));
}

namespace {
TemplateCopier& copier() {
    static TemplateCopier c = nullptr;
    return c;
}
} // namespace

void registerTemplateCopier(TemplateCopier c) {
    copier() = c;
}

GameObject* instantiate(const ObjectTemplate& tmpl, const Vec3& position, const Quat& rotation) {
    if (!tmpl) {
        Log::error("Instantiate called without a template");
        return nullptr;
    }
    if (!copier()) {
        Log::error("Template \"{}\" could not be copied: no scene loader", tmpl.name());
        return nullptr;
    }
    return copier()(tmpl, position, rotation);
}

void destroy(GameObject* object) {
    if (object) Runtime::current().queueDestroy(*object);
}

void destroy(Component* component) {
    if (component) Runtime::current().queueDestroy(*component);
}

void dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Runtime& rt = Runtime::current();
    // The root is what moves, so passing a child keeps its whole hierarchy. A root already in the
    // persistent scene is left alone, which makes repeated calls harmless.
    GameObject* root = object->root();
    if (root->scene() == &rt.persistentScene()) return;
    rt.movePersistent(*root);
}

} // namespace engine
