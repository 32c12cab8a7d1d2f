#include "packages/touch/TouchOverlay.h"

#include "engine/core/Objects.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace touch {

namespace {

const engine::SpriteRef& disc() {
    static const engine::SpriteRef s = engine::Sprite::fromAsset("builtin:circle");
    return s;
}
const engine::SpriteRef& ring() {
    static const engine::SpriteRef s = engine::Sprite::fromAsset("builtin:ring");
    return s;
}

int labelSize(float radius, size_t letters) {
    // A single letter fills most of a small button; a word fits across a big one.
    const float size = letters <= 1 ? radius * 0.9f : std::min(radius * 0.6f, radius * 2.2f / float(letters));
    return std::max(10, static_cast<int>(std::lround(size)));
}

} // namespace

std::vector<TouchOverlay::Element> TouchOverlay::elementsFor(const std::vector<TouchShape>& shapes) {
    using Kind = TouchShape::Kind;
    std::vector<Element> out;
    for (const auto& s : shapes) {
        const float lift = s.pressed ? 0.25f : 0.0f; // a held control brightens
        switch (s.kind) {
        case Kind::JoystickBase:
            out.push_back({"JoystickBase",
                           disc(),
                           s.center,
                           s.radius,
                           {0.05f, 0.06f, 0.08f, 0.30f + lift},
                           "",
                           0,
                           false});
            out.push_back({"JoystickRim", ring(), s.center, s.radius, {1, 1, 1, 0.45f + lift}, "", 0, false});
            break;
        case Kind::JoystickKnob:
            out.push_back({"JoystickKnob",
                           disc(),
                           s.center,
                           s.radius,
                           {0.92f, 0.94f, 0.97f, 0.60f + lift},
                           "",
                           0,
                           false});
            break;
        case Kind::FireButton:
            out.push_back({"FireButton",
                           disc(),
                           s.center,
                           s.radius,
                           {0.86f, 0.16f, 0.12f, 0.60f + lift},
                           "FIRE",
                           labelSize(s.radius, 4),
                           true});
            out.push_back(
                {"FireRim", ring(), s.center, s.radius, {1, 0.85f, 0.8f, 0.35f + lift}, "", 0, false});
            break;
        case Kind::Button:
            out.push_back({"Button " + s.label,
                           disc(),
                           s.center,
                           s.radius,
                           {0.08f, 0.09f, 0.11f, 0.50f + lift},
                           s.label,
                           labelSize(s.radius, s.label.size()),
                           true});
            out.push_back(
                {"ButtonRim " + s.label, ring(), s.center, s.radius, {1, 1, 1, 0.55f + lift}, "", 0, false});
            break;
        }
    }
    return out;
}

bool TouchOverlay::owns(engine::GameObject* o) const {
    engine::GameObject* c = canvas_.get();
    return c && o && o->root() == c;
}

engine::GameObject* TouchOverlay::ensureCanvas() {
    if (auto* c = canvas_.get()) return c;
    nodes_.clear();
    shown_.clear();
    auto* c = engine::ui::createCanvas(kCanvasName, {1280, 720});
    // Shapes come in screen pixels: one reference unit is one pixel.
    auto* scaler = c->getComponent<engine::ui::CanvasScaler>();
    scaler->uiScaleMode = engine::ui::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 1;
    c->getComponent<engine::ui::Canvas>()->sortingOrder = kSortingOrder;
    engine::dontDestroyOnLoad(c);
    canvas_ = engine::ObjectRef(c);
    return c;
}

void TouchOverlay::update(const std::vector<TouchShape>& shapes) {
    if (shapes.empty() && !canvas_.get()) return; // nothing shown yet: build nothing
    const std::vector<Element> elements = elementsFor(shapes);
    const int height = engine::Screen::height();
    if (canvas_.get() && elements == shown_ && height == shownHeight_) return;
    engine::GameObject* canvas = ensureCanvas();
    canvas->setActive(!elements.empty());
    for (size_t i = 0; i < elements.size(); ++i) {
        if (i >= nodes_.size() || !nodes_[i].get()) {
            auto* o = engine::GameObject::create("", canvas);
            o->setLayer(canvas->layer());
            auto& rt = engine::ui::RectTransform::of(*o);
            rt.anchorMin = rt.anchorMax = {0, 0};
            o->addComponent<engine::ui::Image>();
            auto* text = o->addComponent<engine::ui::Text>();
            text->alignment = engine::ui::TextAnchor::MiddleCenter;
            text->bold = true;
            text->wrap = false;
            text->raycastTarget = false;
            text->color = {1, 1, 1, 0.95f};
            if (i >= nodes_.size()) nodes_.resize(i + 1);
            nodes_[i] = engine::ObjectRef(o);
        }
        const Element& e = elements[i];
        engine::GameObject* o = nodes_[i].get();
        o->setName(e.name);
        o->setActive(true);
        auto& rt = engine::ui::RectTransform::of(*o);
        rt.anchoredPosition = {e.center.x, static_cast<float>(height) - e.center.y};
        rt.sizeDelta = {2 * e.radius, 2 * e.radius};
        auto* image = o->getComponent<engine::ui::Image>();
        image->sprite = e.sprite;
        image->color = e.color;
        image->raycastTarget = e.raycast;
        auto* text = o->getComponent<engine::ui::Text>();
        text->text = e.label;
        text->fontSize = std::max(1, e.fontSize);
        text->setEnabled(!e.label.empty());
    }
    for (size_t i = elements.size(); i < nodes_.size(); ++i)
        if (auto* o = nodes_[i].get()) o->setActive(false);
    shown_ = elements;
    shownHeight_ = height;
    engine::ui::Canvas::forceUpdateCanvases();
}

} // namespace touch
