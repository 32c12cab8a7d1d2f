#pragma once
// A rectangle of the interface: anchors within the parent's rectangle, a pivot, an anchored
// position and a size delta, in the canvas's reference units. The layout pass places the object's
// transform at the pivot, so world positions of interface objects are screen pixels (origin at the
// bottom left, y up) and the ordinary transform conversions apply.
#include "engine/core/Reflection.h"

namespace engine::ui {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0; // x, y: the lower-left corner
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f}; // fractions of the parent's rectangle
    Vec2 anchorMax{0.5f, 0.5f}; // fractions of the parent's rectangle
    Vec2 pivot{0.5f, 0.5f}; // fractions of its own rectangle
    Vec2 anchoredPosition{0, 0}; // reference units from the anchors to the pivot
    Vec2 sizeDelta{100, 100}; // reference units beyond the anchors' span
    // A backdrop or dimmer that covers the whole screen, the strips outside the safe area included,
    // wherever its anchors would put it; what it holds is still laid out where the anchors say (in
    // the safe area, on a canvas that keeps to it).
    bool coverScreen = false;

    // The rectangle in its own local space (the pivot is the origin), as of the last layout.
    Rect rect() const;
    Vec2 size() const { return size_; }
    // Places this rectangle inside a parent's local rectangle: sets the size and the transform's
    // local x and y (z, rotation and scale are left alone).
    void layoutIn(const Rect& parentRect);
    // A world position (screen pixels for an overlay canvas) in this rectangle's local space.
    Vec2 worldToLocal(const Vec3& world) const;
    // The four corners in world space: bottom left, top left, top right, bottom right.
    void worldCorners(Vec3 out[4]) const;
    // Sets the size so the rectangle measures `size` with its current anchors.
    void setSizeWithCurrentAnchors(Vec2 size);

    // The rectangle of an interface object, added with the defaults when it has none.
    static RectTransform& of(GameObject& o);

    // The fields a layout reads, to tell whether they changed since.
    struct Placement {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        bool coverScreen;
        bool operator==(const Placement&) const = default;
    };
    Placement placement() const { return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, coverScreen}; }

    // The world matrix of the last layout (kept so drawing and hit testing need not walk parents).
    Mat4 worldMatrix{1.0f};

    static void reflect(Reflect<RectTransform>& r) {
        r.field("anchorMin", &RectTransform::anchorMin)
            .range(0, 1, "fraction")
            .field("anchorMax", &RectTransform::anchorMax)
            .range(0, 1, "fraction")
            .field("pivot", &RectTransform::pivot)
            .range(0, 1, "fraction")
            .field("anchoredPosition", &RectTransform::anchoredPosition)
            .range(-10000, 10000, "px")
            .field("sizeDelta", &RectTransform::sizeDelta)
            .range(-10000, 10000, "px")
            .field("coverScreen", &RectTransform::coverScreen);
    }

  private:
    friend class UiSystem;
    // The rectangle its children are laid out in: rect(), or for a screen cover where its anchors put it.
    Rect childRect() const { return covering_ ? inner_ : rect(); }

    Vec2 size_{100, 100};
    bool laidOut_ = false;
    bool covering_ = false;
    Rect inner_;
};

} // namespace engine::ui
