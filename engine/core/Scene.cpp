/*
 * Finds a scene's root by name: the first match not marked destroyed, else null.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::~Scene() = default;

GameObject* Scene::findRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (r->name() == name && !r->isDestroyed()) return r.get();
    return nullptr;
}

} // namespace engine
