#pragma once
// Scrolls the mission list so a level button sits where the content's pivot was: an immediate jump,
// without animation or clamping.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

class ScrollRectFocus : public engine::Component {
  public:
    engine::ComponentRef<engine::ui::ScrollRect> scrollRect;
    engine::ComponentRef<engine::ui::RectTransform> contentPanel;

    void SnapTo(engine::ui::RectTransform& target);

    static void reflect(engine::Reflect<ScrollRectFocus>& r) {
        r.field("scrollRect", &ScrollRectFocus::scrollRect)
            .field("contentPanel", &ScrollRectFocus::contentPanel);
    }
};
