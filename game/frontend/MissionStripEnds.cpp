/*
 * Stretches two panels over the empty space at either end of a scrolling list, working from the
 * list's own position, size and pivot. lateUpdate recomputes the placement each frame from the
 * current geometry, so nothing but a frame counter is kept between calls. onEnable resets that
 * counter and runs one pass at once, so the panels are placed as soon as the component is enabled.
 */
#include "game/frontend/MissionStripEnds.h"

#include "game/data/StaticKey.h"

#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

GSA_COMPONENT(MissionStripEnds);

void MissionStripEnds::reflect(engine::Reflect<MissionStripEnds>& r) {
    r.field("viewport", &MissionStripEnds::viewport)
        .field("content", &MissionStripEnds::content)
        .field("lead", &MissionStripEnds::lead)
        .field("trail", &MissionStripEnds::trail)
        .field("progressText", &MissionStripEnds::progressText)
        .field("gap", &MissionStripEnds::gap)
        .range(0, 2000, "px")
        .field("cardHalfWidth", &MissionStripEnds::cardHalfWidth)
        .range(0, 2000, "px");
}

void MissionStripEnds::onEnable() {
    frames_ = 0;
    lateUpdate();
}

void MissionStripEnds::lateUpdate() {
    using engine::ui::RectTransform;
    if (!viewport || !content) return;
    // The counter is zero after onEnable, so the first pass writes the text, then one pass in
    // thirty.
    if (progressText && frames_++ % 30 == 0) {
        const int missions = content.get()->childCount();
        const int done = std::clamp(engine::Prefs::GetInt(StaticKey::LevelCompleteByUser, 0), 0, missions);
        progressText->text = std::to_string(done) + " / " + std::to_string(missions) + " COMPLETE";
    }
    const RectTransform& view = RectTransform::of(*viewport.get());
    const RectTransform& list = RectTransform::of(*content.get());
    // As wide as the half strip beside a centred first (or last) card.
    const float width = std::max(0.0f, view.rect().width / 2 - cardHalfWidth - gap);
    const float left = list.anchoredPosition.x - list.pivot.x * list.size().x;
    auto place = [&](engine::GameObject* panel, float edge, float pivotX) {
        if (!panel) return;
        auto& rt = RectTransform::of(*panel);
        // Panels narrower than 80 units are hidden.
        const bool show = width >= 80;
        if (panel->activeSelf() != show) panel->setActive(show);
        const engine::Vec2 at{edge, list.anchoredPosition.y};
        if (rt.pivot.x != pivotX) rt.pivot.x = pivotX;
        if (std::abs(rt.anchoredPosition.x - at.x) > 0.25f || rt.anchoredPosition.y != at.y) rt.anchoredPosition = at;
        if (std::abs(rt.sizeDelta.x - width) > 0.25f) rt.sizeDelta.x = width;
    };
    // Pivot 1 makes the lead panel grow leftwards from its edge; pivot 0 makes the trail grow
    // rightwards.
    place(lead.get(), left - gap, 1);
    place(trail.get(), left + list.size().x + gap, 0);
}
