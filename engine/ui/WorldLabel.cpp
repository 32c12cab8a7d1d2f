/*
 * Each late update projects the anchor's point through the main camera, decides whether the label
 * may show, moves the canvas's direct children there and switches the canvas to match. Without an
 * anchor, a camera or a canvas the label counts as off screen. The tag test runs a physics query
 * only now and then and keeps its answer in between.
 */
#include "engine/ui/WorldLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
constexpr double kProbeSeconds = 0.25; // how often the tag's presence is checked
}

bool WorldLabel::tagNear(const Vec3& at) {
    if (whileTagWithin.empty()) return true;
    // Between probes the last answer stands, so a label can outlive its tagged object by up to
    // 0.25 s.
    if (Time::time() < nextProbe_) return tagSeen_;
    nextProbe_ = static_cast<float>(Time::time() + kProbeSeconds);
    tagSeen_ = false;
    QueryOptions o;
    o.hitTriggers = true;
    for (Collider* c : Physics::overlapSphere(at, radius, Physics::kAllLayers, o))
        if (c->gameObject().tag() == whileTagWithin) tagSeen_ = true;
    return tagSeen_;
}

void WorldLabel::lateUpdate() {
    GameObject* anchor = target ? target.get() : gameObject().parent();
    Camera* cam = Camera::main();
    auto* canvas = gameObject().getComponent<Canvas>();
    bool show = false;
    Vec2 at{0, 0};
    if (anchor && cam && canvas) {
        const Vec3 point = anchor->transform().position() + offset;
        const Vec3 s = cam->worldToScreenPoint(point);
        const float distance = glm::length(point - cam->gameObject().transform().position());
        // The tag test comes last, so no physics query runs for a point behind the camera or too
        // far away.
        show = s.z > cam->nearClipPlane && distance <= maxDistance && tagNear(point);
        // Screen pixels (top-left origin) to the canvas's units from its centre, y up.
        const float scale = canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
        // On a 1920x1080 screen at scale 2, pixel (1160, 440) becomes (100, 50).
        at = {(s.x - Screen::width() / 2.0f) / scale, (Screen::height() / 2.0f - s.y) / scale};
    }
    onScreen_ = show;
    if (show)
        for (int i = 0; i < gameObject().childCount(); ++i) {
            auto& rt = RectTransform::of(*gameObject().child(i));
            // Both anchors sit at the centre because `at` is measured from there.
            rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
            rt.anchoredPosition = at;
        }
    // Switching the canvas off hides the label but keeps its objects shown and running.
    if (canvas && canvas->enabled() != show) canvas->setEnabled(show);
}

} // namespace engine::ui
