#pragma once
// A second placement of an interface rectangle for tall screens: while the screen is taller than
// wide its RectTransform takes these anchors, position and size, and gets its own back when the
// screen is wide again. A layout made for landscape can so rearrange itself for a phone held upright
// (a row of buttons becoming a grid) instead of leaving empty bands.
//
//   {"type": "PortraitLayout", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
//    "anchoredPosition": [0, 150], "sizeDelta": [400, 120]}
#include "engine/core/Reflection.h"

namespace engine::ui {

class PortraitLayout : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f}; // fractions of the parent's rectangle
    Vec2 anchorMax{0.5f, 0.5f}; // fractions of the parent's rectangle
    Vec2 anchoredPosition{0, 0}; // reference units from the anchors to the pivot
    Vec2 sizeDelta{100, 100}; // reference units beyond the anchors' span

    // Whether the portrait placement is in use, as of the last check.
    bool applied() const { return applied_; }

    static void reflect(Reflect<PortraitLayout>& r) {
        r.field("anchorMin", &PortraitLayout::anchorMin)
            .range(0, 1, "fraction")
            .field("anchorMax", &PortraitLayout::anchorMax)
            .range(0, 1, "fraction")
            .field("anchoredPosition", &PortraitLayout::anchoredPosition)
            .range(-10000, 10000, "px")
            .field("sizeDelta", &PortraitLayout::sizeDelta)
            .range(-10000, 10000, "px");
    }

  protected:
    void awake() override;
    void onEnable() override { follow(); }
    void lateUpdate() override { follow(); }

  private:
    void follow();
    struct Placement {
        Vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta;
    } own_{};
    bool applied_ = false;
};

} // namespace engine::ui
