#include "engine/ui/ScrollRect.h"

#include <algorithm>

namespace engine::ui {

void ScrollRect::scrollBy(Vec2 d) {
    if (!content) return;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    content->anchoredPosition += d;
    if (!clamped) return;
    // Content bounds in the viewport's space after the move (the last layout, shifted by d).
    RectTransform& vp = viewport ? *viewport : rectTransform();
    Vec3 corners[4];
    content->worldCorners(corners);
    Vec2 cmin{1e9f, 1e9f}, cmax{-1e9f, -1e9f};
    for (auto& c : corners) {
        const Vec2 l = vp.worldToLocal(c) + d;
        cmin = glm::min(cmin, l);
        cmax = glm::max(cmax, l);
    }
    const Rect v = vp.rect();
    Vec2 offset{0, 0};
    for (int a = 0; a < 2; ++a) {
        const float vmin = a ? v.y : v.x, vmax = a ? v.y + v.height : v.x + v.width;
        if (cmax[a] - cmin[a] <= vmax - vmin)
            offset[a] = a ? vmax - cmax[a] : vmin - cmin[a]; // shorter than the view: keep it at the top left
        else if (cmin[a] > vmin)
            offset[a] = vmin - cmin[a];
        else if (cmax[a] < vmax)
            offset[a] = vmax - cmax[a];
    }
    if (!horizontal) offset.x = 0;
    if (!vertical) offset.y = 0;
    content->anchoredPosition += offset;
}

} // namespace engine::ui
