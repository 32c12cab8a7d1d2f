#pragma once
// What the renderer draws: every mesh renderer, skinned mesh renderer, camera, light and
// render-settings component that is enabled on a shown object, in the order they were enabled. Each
// joins in its enable handler and leaves in its disable handler (`RenderListed`), so a frame visits only what it draws and never
// asks a component what it is.
#include "engine/core/SlotList.h"

#include <type_traits>

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class RenderSettings;
class SkinnedMeshRenderer;

struct RenderRegistry {
    SlotList<MeshRenderer> renderers;
    SlotList<Camera> cameras;
    SlotList<Light> lights;
    SlotList<RenderSettings> settings;
    SlotList<SkinnedMeshRenderer> skinned;

    // The list a kind of component joins.
    template <class T> SlotList<T>& listOf() {
        if constexpr (std::is_same_v<T, MeshRenderer>) return renderers;
        else if constexpr (std::is_same_v<T, Camera>) return cameras;
        else if constexpr (std::is_same_v<T, Light>) return lights;
        else if constexpr (std::is_same_v<T, SkinnedMeshRenderer>) return skinned;
        else {
            static_assert(std::is_same_v<T, RenderSettings>, "the renderer lists no such component");
            return settings;
        }
    }

    // Drops the holes of every list; the renderer calls it before it walks them.
    void compact();
};

// The process's registry (one runtime runs at a time; its objects leave as they are disabled).
RenderRegistry& renderRegistry();

} // namespace engine
