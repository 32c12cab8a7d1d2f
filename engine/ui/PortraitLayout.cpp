/*
 * Saves the rectangle's own placement on awake, then swaps it with the portrait one when the
 * screen's orientation changes; a square screen counts as wide.
 */
#include "engine/ui/PortraitLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void PortraitLayout::awake() {
    const RectTransform& r = RectTransform::of(gameObject());
    own_ = {r.anchorMin, r.anchorMax, r.anchoredPosition, r.sizeDelta};
}

void PortraitLayout::follow() {
    const bool tall = Screen::height() > Screen::width();
    // Writes only on a change, so between turns other code can move the rectangle.
    if (tall == applied_) return;
    applied_ = tall;
    RectTransform& r = RectTransform::of(gameObject());
    const Placement p = tall ? Placement{anchorMin, anchorMax, anchoredPosition, sizeDelta} : own_;
    r.anchorMin = p.anchorMin;
    r.anchorMax = p.anchorMax;
    r.anchoredPosition = p.anchoredPosition;
    r.sizeDelta = p.sizeDelta;
}

} // namespace engine::ui
