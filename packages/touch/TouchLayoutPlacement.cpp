#include "packages/touch/TouchLayoutPlacement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "packages/touch/TouchLayout.h"

GSA_COMPONENT_NAMED(touch::TouchLayoutPlacement, "TouchLayoutPlacement");

namespace touch {

void TouchLayoutPlacement::awake() {
    if (auto* r = gameObject().getComponent<engine::ui::RectTransform>()) {
        position_ = r->anchoredPosition;
        size_ = r->sizeDelta;
    }
}

void TouchLayoutPlacement::onEnable() {
    auto* r = gameObject().getComponent<engine::ui::RectTransform>();
    if (!r) return;
    const ControlLayout l = TouchLayout::stored().of(control.empty() ? gameObject().name() : control);
    // The layout's y runs down the screen, the interface's up.
    // Scaled about its middle, as the round controls are, whatever its pivot.
    const engine::Vec2 keepMiddle = (engine::Vec2{0.5f, 0.5f} - r->pivot) * size_ * (1 - l.scale);
    r->anchoredPosition = position_ + engine::Vec2{l.move.x, -l.move.y} * unitsPerShorterSide + keepMiddle;
    r->sizeDelta = size_ * l.scale;
    auto* group = gameObject().getComponent<engine::ui::CanvasGroup>();
    if (!group && l.opacity < 1) group = gameObject().addComponent<engine::ui::CanvasGroup>();
    if (group) group->alpha = l.opacity;
}

} // namespace touch
