#pragma once
// A canvas laid out in screen pixels, kept across scene changes and drawn above the game's canvases,
// with a pool of picture-and-label nodes that an overlay (touch controls, adverts) fills by index
// each time what it shows changes. Nothing is built until the overlay first shows something.
#include "engine/core/GameObject.h"
#include "engine/image/Sprite.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace engine::ui {

class Image;
class Text;
class RectTransform;

class PixelOverlay {
  public:
    PixelOverlay(std::string name, int sortingOrder) : name_(std::move(name)), sortingOrder_(sortingOrder) {}

    // The canvas object, or null until built (or after a reset of the runtime destroyed it).
    GameObject* canvas() const { return canvas_.get(); }
    // Builds the canvas if needed; a rebuilt canvas starts with no nodes.
    GameObject* ensureCanvas();
    // Whether an object belongs to the overlay.
    bool owns(const GameObject* o) const;

    struct Node {
        GameObject* object;
        RectTransform* rect; // anchored at the canvas's bottom-left corner
        Image* image;
        Text* text; // not a raycast target
    };
    // Node i, created and shown on first use (the canvas must be built).
    Node node(size_t i);
    // Hides every node from index `count` on.
    void hideFrom(size_t count);

    // One node's picture and label, placed in screen pixels from the top-left corner.
    struct Piece {
        std::string name;
        float x = 0, y = 0, width = 0, height = 0;
        SpriteRef sprite;
        Color color{1, 1, 1, 1};
        bool raycast = false;
        float fill = -1; // 0..1: filled from the left to that share; below 0: not filled
        std::string text;
        int fontSize = 0;
        Color textColor{1, 1, 1, 1};
        TextAnchor alignment = TextAnchor::MiddleCenter;
        bool bold = false;
        bool wrap = false;
        Vec2 pivot{0, 0}; // the point of the rectangle its node is placed by, from its bottom-left
        bool localized = true; // false: the text is already in the player's language
    };
    // Shows exactly these pieces, node i for piece i, on a screen `screenHeight` pixels tall; builds
    // the canvas if needed and hides it when there is nothing to show.
    void show(const std::vector<Piece>& pieces, int screenHeight);

  private:
    std::string name_;
    int sortingOrder_;
    ObjectRef canvas_;
    std::vector<ObjectRef> nodes_;
};

} // namespace engine::ui
