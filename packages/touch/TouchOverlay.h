#pragma once
// Draws the touch controls on a canvas of its own, above the game's HUD: a picture for each
// shape the touch system describes. The fire and action buttons take pointer hits, so a game button
// drawn under them is not pressed as well; the joystick takes none, so it never hides the
// interface beneath it. The canvas is built when the first control shows, survives scene changes,
// and is laid out again only when a shape changes. Headless it is laid out and hit-tested the same
// but not drawn.
#include "packages/touch/TouchShape.h"

#include "engine/core/GameObject.h"
#include "engine/image/Sprite.h"
#include "engine/ui/PixelOverlay.h"

#include <vector>

namespace touch {

class TouchOverlay {
  public:
    // Above a HUD canvas (sorting order below 15) and beneath the panels that open over play (20
    // and up: pause, objective, mission end), so an open panel dims the controls with the rest of
    // the game and its dimmer keeps touches from reaching them.
    static constexpr int kSortingOrder = 15;
    static constexpr const char* kCanvasName = "TouchOverlay";

    // Shows these shapes (none: the canvas hides), all faded to `opacity` (1: as drawn). Without
    // `takeHits` (the layout editor) no picture takes pointer hits, so the interface under a control
    // dragged over it keeps its buttons.
    void update(const std::vector<TouchShape>& shapes, float opacity = 1, bool takeHits = true);
    // The overlay's canvas object, once built.
    engine::GameObject* canvas() const { return pixels_.canvas(); }
    // Whether an object is part of the overlay.
    bool owns(engine::GameObject* o) const { return pixels_.owns(o); }

    // One picture: a sprite tinted with a colour, a centred label on it.
    struct Element {
        std::string name;
        engine::SpriteRef sprite;
        engine::Vec2 center; // screen pixels, top-left origin
        float radius = 0;
        engine::Color color;
        std::string label;
        int fontSize = 0;
        bool raycast = false;
        engine::Color textColor{1, 1, 1, 0.95f};
        engine::Vec2 half{0, 0}; // a rectangle's half size (none: the circle's square)
        bool operator==(const Element&) const = default;
    };
    static std::vector<Element> elementsFor(const std::vector<TouchShape>& shapes);
    // The same into a list kept by the caller, reusing its storage.
    static void elementsFor(const std::vector<TouchShape>& shapes, std::vector<Element>& out);

  private:
    engine::ui::PixelOverlay pixels_{kCanvasName, kSortingOrder};
    std::vector<Element> shown_;
    std::vector<Element> scratch_; // this frame's elements
    int shownHeight_ = -1;
    void fade(float opacity);
};

} // namespace touch
