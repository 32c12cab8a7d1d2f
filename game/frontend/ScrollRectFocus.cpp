/*
 * Moves the list's content by the offset between its own position and the target's, both measured
 * in the scroll view's space.
 */
#include "game/frontend/ScrollRectFocus.h"

#include "engine/ui/Canvas.h"

GSA_COMPONENT(ScrollRectFocus);

void ScrollRectFocus::SnapTo(engine::ui::RectTransform& target) {
    if (!scrollRect || !contentPanel) return;
    // Pending layout must be applied first, or the positions read below could be stale.
    engine::ui::Canvas::forceUpdateCanvases();
    auto& view = scrollRect->rectTransform();
    const engine::Vec2 a = view.worldToLocal(contentPanel->transform().position());
    const engine::Vec2 b = view.worldToLocal(target.transform().position());
    contentPanel->anchoredPosition = a - b;
}
