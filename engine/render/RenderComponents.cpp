/*
 * Holds the one registry of listed components, and the camera and settings code that searches it.
 * Camera::main and RenderSettings::current walk their lists at each call and skip holes and
 * destroyed components, so they do not depend on a compaction having run first. The camera's
 * matrices are worked out afresh from its transform and fields; nothing is cached.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

RenderRegistry& renderRegistry() {
    static RenderRegistry registry;
    return registry;
}

// The private slot_ is open to these lambdas because RenderListed makes this struct its friend.
void RenderRegistry::compact() {
    renderers.compact([](MeshRenderer& r) -> int& { return r.slot_; });
    cameras.compact([](Camera& c) -> int& { return c.slot_; });
    lights.compact([](Light& l) -> int& { return l.slot_; });
    settings.compact([](RenderSettings& s) -> int& { return s.slot_; });
    skinned.compact([](SkinnedMeshRenderer& s) -> int& { return s.slot_; });
}

Camera* Camera::main() {
    Camera* tagged = nullptr;
    Camera* lowest = nullptr;
    for (Camera* c : renderRegistry().cameras.items()) {
        if (!c || c->isDestroyed()) continue;
        if (!tagged && c->gameObject().compareTag("MainCamera")) tagged = c;
        // Strictly less, so of cameras at equal depth the one listed first is kept.
        if (!lowest || c->depth < lowest->depth) lowest = c;
    }
    return tagged ? tagged : lowest;
}

std::string Camera::validate() const {
    if (!(nearClipPlane > 0)) return "nearClipPlane: must be above 0 metres";
    if (!(farClipPlane > nearClipPlane)) return "farClipPlane: must be beyond nearClipPlane";
    return {};
}

Mat4 Camera::viewMatrix() const {
    const Mat4 world =
        glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(world);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    // Holds even for values validate refuses: near 0 and far 0 become 0.001 and 0.011.
    const float n = std::max(nearClipPlane, 0.001f), f = std::max(farClipPlane, n + 0.01f);
    return glm::perspectiveLH_NO(glm::radians(glm::clamp(fieldOfView, 1.0f, 179.0f)), aspect > 0 ? aspect : 1,
                                 n, f);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const float w = float(Screen::width()), h = float(Screen::height());
    const Vec4 view = viewMatrix() * Vec4(world, 1);
    const Vec4 clip = projectionMatrix(w / h) * view;
    if (clip.w == 0) return {0, 0, view.z};
    const Vec3 ndc = Vec3(clip) / clip.w;
    // Pixels from the top left, y down: on an 800 by 600 screen, ndc (0.5, 0.5) lands at (600,
    // 150). z is the depth along the view, negative behind the camera.
    return {(ndc.x * 0.5f + 0.5f) * w, (0.5f - ndc.y * 0.5f) * h, view.z};
}

const RenderSettings& RenderSettings::current() {
    static const RenderSettings defaults;
    for (const RenderSettings* s : renderRegistry().settings.items())
        if (s && !s->isDestroyed()) return *s;
    return defaults;
}

} // namespace engine

GSA_COMPONENT_NAMED(engine::MeshRenderer, "MeshRenderer");
GSA_COMPONENT_NAMED(engine::Camera, "Camera");
GSA_COMPONENT_NAMED(engine::Light, "Light");
GSA_COMPONENT_NAMED(engine::RenderSettings, "RenderSettings");
