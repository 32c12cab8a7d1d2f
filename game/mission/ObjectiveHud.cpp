/*
 * Drives the escape part of the HUD: a distance readout and a marker placed over the world.
 * Whether the mission has a goal is decided once in start(), and lateUpdate() does nothing when it
 * had none. Otherwise each frame looks the goal up again, refreshes the distance texts when the
 * whole-metre value changes, and passes the goal to placeMarker(), which turns its world position
 * into layer units and pins it inside a margin.
 */
#include "game/mission/ObjectiveHud.h"

#include "game/mission/DestinationPoint.h"
#include "game/mission/GameManager.h"

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "packages/shooter/FpsPlayer.h"

#include <algorithm>
#include <cmath>

GSA_COMPONENT(ObjectiveHud);

void ObjectiveHud::reflect(engine::Reflect<ObjectiveHud>& r) {
    r.field("gameManager", &ObjectiveHud::gameManager)
        .field("enemyCounter", &ObjectiveHud::enemyCounter)
        .field("goalPanel", &ObjectiveHud::goalPanel)
        .field("goalDistance", &ObjectiveHud::goalDistance)
        .field("markerLayer", &ObjectiveHud::markerLayer)
        .field("marker", &ObjectiveHud::marker)
        .field("markerDistance", &ObjectiveHud::markerDistance)
        .field("edgeMargin", &ObjectiveHud::edgeMargin)
        .range(0, 1000, "px")
        .field("counterBelowGoal", &ObjectiveHud::counterBelowGoal)
        .range(-2000, 2000, "px");
}

std::string ObjectiveHud::DistanceLabel(float metres) {
    // Past any level's size a reading is a fault: it stops at 99999 rather than overflowing.
    const long m = std::isfinite(metres) ? std::lround(std::clamp(metres, 0.0f, 99999.0f)) : 0;
    return std::to_string(m) + " m";
}

engine::GameObject* ObjectiveHud::goal() const {
    GameManager* gm = gameManager ? gameManager.get()->getComponent<GameManager>() : nullptr;
    if (!gm) return nullptr;
    // The first active resource with a DestinationPoint on itself or a child wins, so list order
    // decides between several.
    for (const auto& r : gm->levelResources)
        if (engine::GameObject* o = r.get(); o && o->activeInHierarchy() && o->getComponentInChildren<DestinationPoint>())
            return o;
    return nullptr;
}

void ObjectiveHud::start() {
    escape_ = goal() != nullptr;
    if (goalPanel) goalPanel.get()->setActive(escape_);
    if (escape_ && enemyCounter) engine::ui::RectTransform::of(*enemyCounter.get()).anchoredPosition.y = counterBelowGoal;
    // The marker stays hidden until placeMarker() has a position for it.
    if (marker) marker.get()->setActive(false);
}

void ObjectiveHud::lateUpdate() {
    if (!escape_) return;
    engine::GameObject* g = goal();
    GameManager* gm = gameManager ? gameManager.get()->getComponent<GameManager>() : nullptr;
    shooter::FpsPlayer* player = gm ? gm->fpsPlayer() : nullptr;
    if (!g || !player) {
        // The goal went with the mission's end.
        if (goalPanel) goalPanel.get()->setActive(false);
        if (marker) marker.get()->setActive(false);
        return;
    }
    const engine::Vec3 to = g->transform().position() - player->transform().position();
    // Height is left out: an offset of (3, 10, 4) reads as 5 metres.
    const int metres = static_cast<int>(std::lround(std::sqrt(to.x * to.x + to.z * to.z)));
    // shownMetres_ starts at -1, which no distance can equal, so the first pass always writes the
    // texts.
    if (metres != shownMetres_) {
        shownMetres_ = metres;
        const std::string text = DistanceLabel(static_cast<float>(metres));
        if (goalDistance) goalDistance->text = text;
        if (markerDistance) markerDistance->text = text;
    }
    placeMarker(g);
}

void ObjectiveHud::placeMarker(engine::GameObject* g) {
    engine::Camera* cam = engine::Camera::main();
    if (!marker || !markerLayer || !cam) return;
    engine::GameObject& layerObject = *markerLayer.get();
    auto& layer = engine::ui::RectTransform::of(layerObject);
    auto* canvas = layerObject.getComponentInParent<engine::ui::Canvas>();
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
    engine::Vec3 corners[4];
    layer.worldCorners(corners); // screen pixels, bottom-left origin
    // Dividing by the canvas scale turns screen pixels into layer units: 1920 pixels at scale 1.5
    // are 1280 units.
    const float w = (corners[2].x - corners[0].x) / scale, h = (corners[2].y - corners[0].y) / scale;
    if (w <= 0 || h <= 0) return;

    // The goal's marker floats two metres above its base.
    const engine::Vec3 s = cam->worldToScreenPoint(g->transform().position() + engine::Vec3(0, 2, 0));
    // The camera measures y from the top of the screen, the layer from its own bottom.
    const float screenHeight = static_cast<float>(engine::Screen::height());
    engine::Vec2 p{(s.x - corners[0].x) / scale, (screenHeight - s.y - corners[0].y) / scale};
    const engine::Vec2 mid{w / 2, h / 2};
    if (s.z <= 0) {
        // Behind the player: mirror through the middle and push to the bottom edge, on the side
        // the goal lies.
        p = mid - (p - mid);
        // A y this far below the layer guarantees that the edge test below catches a goal behind
        // the camera.
        p.y = -h;
    }
    const engine::Vec2 lo{edgeMargin, edgeMargin}, hi{w - edgeMargin, h - edgeMargin};
    if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y) {
        // Off screen: along the line from the middle to the goal, onto the margin's edge.
        const engine::Vec2 d = p - mid;
        // An axis with no offset gets a huge factor, which avoids dividing by zero and leaves the
        // other axis to decide.
        const float tx = d.x != 0 ? (d.x > 0 ? hi.x - mid.x : lo.x - mid.x) / d.x : 1e9f;
        const float ty = d.y != 0 ? (d.y > 0 ? hi.y - mid.y : lo.y - mid.y) / d.y : 1e9f;
        // The smaller factor is the edge met first. In a 1280 x 720 layer with margin 56, p (1500,
        // 500) gives d (860, 140), tx 0.68 and ty 2.17, so the marker lands near (1224, 455).
        p = mid + d * std::min({tx, ty, 1.0f});
    }
    auto& rt = engine::ui::RectTransform::of(*marker.get());
    if (!marker.get()->activeSelf()) marker.get()->setActive(true);
    // Moves of half a unit or less on both axes are ignored, so tiny changes do not rewrite the
    // position.
    if (std::abs(rt.anchoredPosition.x - p.x) > 0.5f || std::abs(rt.anchoredPosition.y - p.y) > 0.5f)
        rt.anchoredPosition = p;
}
