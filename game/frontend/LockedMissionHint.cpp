/*
 * Follows raw pointer events instead of button clicks, because a locked button is not
 * interactable. The update handler pairs each press with its release by pointer id and passes a
 * real tap to AnswerTap, which fills and places the bubble and starts ShowAndShake. AnswerTap must
 * set restPosition_ before that routine starts, since the shake swings around it. The handle
 * showing_ keeps the bubble to one running routine.
 */
#include "game/frontend/LockedMissionHint.h"

#include "game/data/StaticKey.h"

#include "engine/input/Pointer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <charconv>
#include <cmath>

GSA_COMPONENT(LockedMissionHint);

void LockedMissionHint::reflect(engine::Reflect<LockedMissionHint>& r) {
    r.field("content", &LockedMissionHint::content)
        .field("bubble", &LockedMissionHint::bubble)
        .field("bubbleText", &LockedMissionHint::bubbleText)
        .field("showSeconds", &LockedMissionHint::showSeconds)
        .range(0, 60, "s")
        .field("tapSlop", &LockedMissionHint::tapSlop)
        .range(0, 500, "px");
}

// Mission 7 asks for mission 6; the floor of 1 makes 0 and 1 both ask for mission 1.
std::string LockedMissionHint::Message(int mission) {
    return "Complete mission " + FormatTwoDigits(std::max(1, mission - 1)) + " first";
}

void LockedMissionHint::onEnable() {
    // Presses from before the object was disabled are forgotten, as their releases may have gone
    // unseen.
    downs_.clear();
    if (bubble) bubble.get()->setActive(false);
}

engine::GameObject* LockedMissionHint::lockedButtonAt(engine::Vec2 point) const {
    auto* ui = engine::ui::UiSystem::get();
    engine::GameObject* parent = content.get();
    if (!ui || !parent) return nullptr;
    // The ray may hit a label or picture inside a button, so this climbs until it reaches a direct
    // child of content. A hit outside the list runs out of parents and gives null.
    for (engine::GameObject* o = ui->raycast(point); o; o = o->parent())
        if (o->parent() == parent) {
            auto* b = o->getComponent<engine::ui::Button>();
            return b && !b->interactable ? o : nullptr;
        }
    return nullptr;
}

void LockedMissionHint::update() {
    using Phase = engine::PointerEvent::Phase;
    for (const auto& e : engine::pointerEvents()) {
        if (e.phase == Phase::Down) {
            if (engine::GameObject* b = lockedButtonAt(e.position))
                downs_[e.id] = {e.position, b};
            else
                hide(); // a tap elsewhere moves on
        } else if (e.phase == Phase::Up || e.phase == Phase::Cancel) {
            auto it = downs_.find(e.id);
            if (it == downs_.end()) continue;
            // Copied out, since the erase below destroys the map entry.
            const auto [where, button] = it->second;
            downs_.erase(it);
            // A Cancel only drops the press. The button is looked up again because the list may
            // have scrolled or the mission been unlocked meanwhile; the stored pointer is merely
            // compared with that fresh hit.
            if (e.phase == Phase::Up && glm::length(e.position - where) <= tapSlop &&
                lockedButtonAt(e.position) == button)
                AnswerTap(button);
        }
    }
}

void LockedMissionHint::AnswerTap(engine::GameObject* levelButton) {
    engine::GameObject* b = bubble.get();
    if (!levelButton || !b || !b->parent()) return;
    const std::string& name = levelButton->name();
    int mission = 0;
    // The name "07" gives 7; a name that does not start with a number leaves 0.
    std::from_chars(name.data(), name.data() + name.size(), mission);
    if (bubbleText) bubbleText->text = Message(mission);

    // Above the button's top edge, in the bubble's parent's space.
    engine::ui::Canvas::forceUpdateCanvases();
    engine::Vec3 corners[4];
    engine::ui::RectTransform::of(*levelButton).worldCorners(corners);
    const engine::Vec3 topMiddle{(corners[1].x + corners[2].x) / 2, corners[1].y, 0};
    auto& rt = engine::ui::RectTransform::of(*b);
    auto& parent = engine::ui::RectTransform::of(*b->parent());
    restPosition_ = parent.worldToLocal(topMiddle);
    // Whole on screen, over a button at either end of the list too.
    const engine::ui::Rect room = parent.rect();
    // Half the bubble's width plus a margin of 8: a width of 300 gives 158, so in a room from -400
    // to 400 x stays within -242 and 242. A room too narrow skips the clamp, whose bounds would
    // cross.
    const float half = rt.sizeDelta.x / 2 + 8;
    if (room.width > 2 * half) restPosition_.x = std::clamp(restPosition_.x, room.x + half, room.x + room.width - half);
    rt.anchoredPosition = restPosition_;
    // On a repeated tap the earlier routine must end, or its pending hide would cut the new
    // message short.
    if (showing_) stopRoutine(showing_);
    b->setActive(true);
    showing_ = startRoutine(ShowAndShake());
}

void LockedMissionHint::hide() {
    if (showing_) stopRoutine(showing_);
    showing_ = {};
    if (engine::GameObject* b = bubble.get(); b && b->activeSelf()) b->setActive(false);
}

engine::Routine LockedMissionHint::ShowAndShake() {
    constexpr float kShakeSeconds = 0.35f, kStep = 1.0f / 60, kAmplitude = 12;
    auto& rt = engine::ui::RectTransform::of(*bubble.get());
    // The swing shrinks evenly from 12 to 0, so halfway, at 0.175 s, it reaches at most 6.
    for (float t = 0; t < kShakeSeconds; t += kStep) {
        // Three swings that die away.
        rt.anchoredPosition.x = restPosition_.x + kAmplitude * (1 - t / kShakeSeconds) * std::sin(t * 54.0f);
        co_await engine::WaitForSecondsRealtime{kStep};
    }
    rt.anchoredPosition = restPosition_;
    // The shake counts towards showSeconds: the default 1.6 leaves 1.25 s of stillness.
    co_await engine::WaitForSecondsRealtime{showSeconds - kShakeSeconds};
    if (bubble) bubble.get()->setActive(false);
}
