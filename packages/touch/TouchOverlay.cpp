#include "packages/touch/TouchOverlay.h"

#include "engine/core/Objects.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace touch {

namespace {

const engine::SpriteRef& disc() {
    return engine::Sprite::circle();
}
const engine::SpriteRef& ring() {
    return engine::Sprite::ring();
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

void TouchOverlay::update(const std::vector<TouchShape>& shapes) {
    if (shapes.empty() && !pixels_.canvas()) return; // nothing shown yet: build nothing
    const std::vector<Element> elements = elementsFor(shapes);
    const int height = engine::Screen::height();
    if (pixels_.canvas() && elements == shown_ && height == shownHeight_) return;
    if (!pixels_.canvas()) shown_.clear();
    pixels_.ensureCanvas()->setActive(!elements.empty());
    for (size_t i = 0; i < elements.size(); ++i) {
        const Element& e = elements[i];
        const auto n = pixels_.node(i);
        n.object->setName(e.name);
        n.rect->anchoredPosition = {e.center.x, static_cast<float>(height) - e.center.y};
        n.rect->sizeDelta = {2 * e.radius, 2 * e.radius};
        n.image->sprite = e.sprite;
        n.image->color = e.color;
        n.image->raycastTarget = e.raycast;
        n.text->alignment = engine::ui::TextAnchor::MiddleCenter;
        n.text->bold = true;
        n.text->wrap = false;
        n.text->color = {1, 1, 1, 0.95f};
        n.text->text = e.label;
        n.text->fontSize = std::max(1, e.fontSize);
        n.text->setEnabled(!e.label.empty());
    }
    pixels_.hideFrom(elements.size());
    shown_ = elements;
    shownHeight_ = height;
    engine::ui::Canvas::forceUpdateCanvases();
}

} // namespace touch
