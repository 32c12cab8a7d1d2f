#pragma once
// What the renderer draws: every mesh renderer, camera, light and render-settings component that is
// enabled on a shown object, in the order they were enabled. Each joins in its enable handler and
// leaves in its disable handler, so a frame visits only what it draws and never asks a component
// what it is.
#include "engine/core/SlotList.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class RenderSettings;

struct RenderRegistry {
    SlotList<MeshRenderer> renderers;
    SlotList<Camera> cameras;
    SlotList<Light> lights;
    SlotList<RenderSettings> settings;

    // Drops the holes of every list; the renderer calls it before it walks them.
    void compact();
};

// The process's registry (one runtime runs at a time; its objects leave as they are disabled).
RenderRegistry& renderRegistry();

} // namespace engine
