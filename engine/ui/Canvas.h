#pragma once
// Canvases: interface roots drawn over the screen. A canvas lays out its rectangles in reference
// units scaled to the screen by its scaler; a canvas with a raycaster takes pointer input. Canvases
// draw in order of their sorting order, then of the scene hierarchy (a later one above an earlier
// one); inside a canvas a later sibling draws above an earlier one.
#include "engine/core/Reflection.h"

#include <array>

namespace engine::ui {

class Canvas : public Component {
  public:
    int sortingOrder = 0; // drawing order: higher draws over lower
    // Lays the canvas out in the screen's safe area (Device::safeArea) instead of the whole screen,
    // so nothing it holds sits under a notch; its scaler then fits the safe area.
    bool keepInSafeArea = true;

    // Screen pixels per reference unit, as of the last layout.
    float scaleFactor() const { return scale_; }
    // Lays out every canvas now, so rectangles and positions are current.
    static void forceUpdateCanvases();

    static void reflect(Reflect<Canvas>& r) {
        r.field("sortingOrder", &Canvas::sortingOrder)
            .range(-32768, 32767, "index")
            .field("keepInSafeArea", &Canvas::keepInSafeArea);
    }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class UiSystem;
    float scale_ = 1;
};

// ScaleWithScreenSize blends width and height matching by matchWidthOrHeight; MatchShorterSide scales
// the reference's shorter side to the screen's shorter side, so a layout keeps its size when the
// device turns between landscape and portrait.
enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, MatchShorterSide = 2 };
constexpr std::array<EnumChoice<ScaleMode>, 3> enumChoices(ScaleMode) {
    return {{{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
             {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize},
             {"MatchShorterSide", ScaleMode::MatchShorterSide}}};
}

class CanvasScaler : public Component {
  public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    Vec2 referenceResolution{800, 600}; // reference units
    // 0 matches the width, 1 the height, in between blends them on a logarithmic scale.
    float matchWidthOrHeight = 0; // 0 to 1
    float scaleFactor = 1; // screen pixels per reference unit, used by ConstantPixelSize

    // Screen pixels per reference unit on a screen of this size.
    float scaleFor(float screenWidth, float screenHeight) const;

    static void reflect(Reflect<CanvasScaler>& r) {
        r.field("uiScaleMode", &CanvasScaler::uiScaleMode)
            .field("referenceResolution", &CanvasScaler::referenceResolution)
            .range(1, 10000, "px")
            .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
            .range(0, 1, "fraction")
            .field("scaleFactor", &CanvasScaler::scaleFactor)
            .range(0.01, 100, "factor");
    }
};

// Lets the canvas's elements receive pointer input.
class GraphicRaycaster : public Component {
  public:
    static void reflect(Reflect<GraphicRaycaster>&) {}
};

// Clips the drawing and the hit testing of its descendants to its rectangle.
class RectMask2D : public Component {
  public:
    static void reflect(Reflect<RectMask2D>&) {}
};

// Fades everything beneath its object together: each graphic's opacity is multiplied by `alpha` (and
// by that of any group above). Only the look changes: what is shown and what takes taps stays.
class CanvasGroup : public Component {
  public:
    float alpha = 1;
    static void reflect(Reflect<CanvasGroup>& r) {
        r.field("alpha", &CanvasGroup::alpha).range(0, 1, "fraction");
    }
};

// Builds a full-screen overlay canvas in code: a root object on the interface layer (5) with a
// canvas, a scaler that scales with the screen size from `referenceResolution`, and a raycaster.
GameObject* createCanvas(std::string name, Vec2 referenceResolution, GameObject* parent = nullptr);

} // namespace engine::ui
