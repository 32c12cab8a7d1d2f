/*
 * Turns anchors, pivot and size delta into a size and a local position. Until the first layoutIn,
 * sizeDelta stands in for the size; afterwards size_ holds the result that rect and the corner and
 * resize methods work from.
 */
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Rect RectTransform::rect() const {
    const Vec2 s = laidOut_ ? size_ : sizeDelta;
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::layoutIn(const Rect& parent) {
    const Vec2 pmin = parent.min();
    const Vec2 psize{parent.width, parent.height};
    const Vec2 refMin = pmin + anchorMin * psize;
    const Vec2 refMax = pmin + anchorMax * psize;
    // In a parent 1280 wide, anchors 0 to 1 with a sizeDelta of -40 give a width of 1240; equal
    // anchors give just sizeDelta.
    size_ = (refMax - refMin) + sizeDelta;
    laidOut_ = true;
    covering_ = false;
    const Vec2 pivotPos = refMin + (refMax - refMin) * pivot + anchoredPosition;
    const Vec3 old = transform().localPosition();
    transform().setLocalPosition({pivotPos.x, pivotPos.y, old.z});
}

Vec2 RectTransform::worldToLocal(const Vec3& world) const {
    const Vec3 l = transform().inverseTransformPoint(world);
    return {l.x, l.y};
}

void RectTransform::worldCorners(Vec3 out[4]) const {
    const Rect r = rect();
    const Mat4 m = transform().localToWorldMatrix();
    const Vec2 c[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i)
        out[i] = Vec3(m * Vec4(c[i], 0, 1));
}

void RectTransform::setSizeWithCurrentAnchors(Vec2 s) {
    // Keep the anchored span and make the size come out as asked.
    const Vec2 span = (laidOut_ ? size_ : sizeDelta) - sizeDelta;
    sizeDelta = s - span;
    // Stored at once so rect() is right before the next layout, though the transform moves only
    // then.
    size_ = s;
}

RectTransform& RectTransform::of(GameObject& o) {
    if (auto* r = o.getComponent<RectTransform>()) return *r;
    return *o.addComponent<RectTransform>();
}

} // namespace engine::ui
