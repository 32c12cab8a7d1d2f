/*
 * Keeps a pool of nodes under one canvas and rewrites them from a list of pieces. Each call to
 * show fetches node i for piece i, overwrites its fields and hides the nodes left over, so nodes
 * are reused rather than destroyed. The canvas is held by a reference that may go null, so every
 * use goes through ensureCanvas, which builds it again.
 */
#include "engine/ui/PixelOverlay.h"

#include "engine/core/Objects.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine::ui {

GameObject* PixelOverlay::ensureCanvas() {
    if (auto* c = canvas_.get()) return c;
    // The old nodes belonged to the lost canvas, so indices must start again from an empty pool.
    nodes_.clear();
    auto* c = createCanvas(name_, {1280, 720});
    // One reference unit is one screen pixel.
    auto* scaler = c->getComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 1;
    c->getComponent<Canvas>()->sortingOrder = sortingOrder_;
    // Overlays place their nodes in whole-screen pixels themselves (a full-screen advert covers the
    // notch too).
    c->getComponent<Canvas>()->keepInSafeArea = false;
    dontDestroyOnLoad(c);
    canvas_ = ObjectRef(c);
    return c;
}

bool PixelOverlay::owns(const GameObject* o) const {
    const GameObject* c = canvas_.get();
    return c && o && const_cast<GameObject*>(o)->root() == c;
}

PixelOverlay::Node PixelOverlay::node(size_t i) {
    GameObject* canvas = ensureCanvas();
    if (i >= nodes_.size()) nodes_.resize(i + 1);
    GameObject* o = nodes_[i].get();
    if (!o) {
        o = GameObject::create("", canvas);
        o->setLayer(canvas->layer());
        auto& rt = RectTransform::of(*o);
        // With both anchors at the corner the parent adds no span, so sizeDelta is the node's size
        // itself.
        rt.anchorMin = rt.anchorMax = {0, 0};
        o->addComponent<Image>();
        o->addComponent<Text>()->raycastTarget = false;
        nodes_[i] = ObjectRef(o);
    }
    o->setActive(true);
    return {o, &RectTransform::of(*o), o->getComponent<Image>(), o->getComponent<Text>()};
}

void PixelOverlay::hideFrom(size_t count) {
    for (size_t i = count; i < nodes_.size(); ++i)
        if (auto* o = nodes_[i].get()) o->setActive(false);
}

void PixelOverlay::show(const std::vector<Piece>& pieces, int screenHeight) {
    ensureCanvas()->setActive(!pieces.empty());
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        const Node n = node(i);
        n.object->setName(p.name);
        n.rect->pivot = p.pivot;
        // Flips y from top-down to bottom-up, then moves from the lower-left corner to the pivot:
        // on a 720 high screen, y 10 and height 50 put the bottom edge at 660, and a pivot of 0.5
        // gives 685.
        n.rect->anchoredPosition = {p.x + p.pivot.x * p.width,
                                    static_cast<float>(screenHeight) - p.y - p.height + p.pivot.y * p.height};
        n.rect->sizeDelta = {p.width, p.height};
        n.image->sprite = p.sprite;
        n.image->color = p.color;
        n.image->raycastTarget = p.raycast;
        // A fill of 0 is still a filled image, showing nothing, while a negative one draws the
        // whole picture.
        n.image->type = p.fill >= 0 ? ImageType::Filled : ImageType::Simple;
        n.image->fillMethod = FillMethod::Horizontal;
        n.image->fillOrigin = 0;
        n.image->fillAmount = p.fill >= 0 ? p.fill : 1;
        n.text->wrap = p.wrap;
        n.text->text = p.text;
        n.text->localized = p.localized;
        n.text->fontSize = std::max(1, p.fontSize);
        n.text->color = p.textColor;
        n.text->alignment = p.alignment;
        n.text->bold = p.bold;
        n.text->setEnabled(!p.text.empty());
    }
    hideFrom(pieces.size());
}

} // namespace engine::ui
