#pragma once
// A scroll view: dragging inside it moves its content rectangle, within the viewport (the scroll
// view's own rectangle unless another is given) along the allowed axes.
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class ScrollRect : public Component {
  public:
    ComponentRef<RectTransform> content;
    ComponentRef<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    // Keeps the content from being dragged past its edges.
    bool clamped = true;

    // Moves the content by a distance in the content's parent units (the allowed axes only).
    void scrollBy(Vec2 delta);
    RectTransform& rectTransform() { return RectTransform::of(gameObject()); }

    static void reflect(Reflect<ScrollRect>& r) {
        r.field("content", &ScrollRect::content)
            .field("viewport", &ScrollRect::viewport)
            .field("horizontal", &ScrollRect::horizontal)
            .field("vertical", &ScrollRect::vertical)
            .field("clamped", &ScrollRect::clamped);
    }
};

} // namespace engine::ui
