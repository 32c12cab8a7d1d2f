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

// The longest line of a label, in letters.
size_t longestLine(const std::string& label) {
    // A newline resets the run but not the maximum, so "HOLD\nAIM" gives 4.
    size_t longest = 0, run = 0;
    for (char c : label) {
        run = c == '\n' ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

// The smallest type a thumb's-length away stays readable at, in points.
constexpr float kSmallestLabelPoints = 11.5f;

int labelSize(float radius, const std::string& label) {
    // A single letter fills most of a small button; a word fits across a big one, and never drawn
    // smaller than readable (the circle's edge may cut a long word's ends instead).
    const size_t letters = longestLine(label);
    const float size = letters <= 1 ? radius * 0.9f : std::min(radius * 0.55f, radius * 1.9f / float(letters));
    const float smallest = kSmallestLabelPoints * engine::Screen::pixelsPerPoint();
    return static_cast<int>(std::lround(std::max(smallest, size)));
}

} // namespace

namespace {
// Fills the slots of a list kept from frame to frame: assigning into the slots keeps their strings'
// storage, so an unchanged overlay costs no allocation.
class Slots {
  public:
    explicit Slots(std::vector<TouchOverlay::Element>& out) : out_(out) {}
    ~Slots() { out_.resize(n_); }
    TouchOverlay::Element& put(std::string_view name, std::string_view nameSuffix, const engine::SpriteRef& sprite,
                               engine::Vec2 center, float radius, engine::Color color, std::string_view label = {},
                               int fontSize = 0, bool raycast = false) {
        if (n_ == out_.size()) out_.emplace_back();
        TouchOverlay::Element& e = out_[n_++];
        e.name.assign(name).append(nameSuffix);
        e.sprite = sprite;
        e.center = center;
        e.radius = radius;
        e.color = color;
        e.label.assign(label);
        e.fontSize = fontSize;
        e.raycast = raycast;
        e.textColor = TouchOverlay::Element{}.textColor;
        e.half = {0, 0};
        return e;
    }
    size_t count() const { return n_; }
    // The player's fade on the pictures of one control, from slot `first` on.
    void fadeFrom(size_t first, float opacity) {
        if (opacity >= 1) return;
        for (size_t i = first; i < n_; ++i) {
            out_[i].color.a *= opacity;
            out_[i].textColor.a *= opacity;
        }
    }

  private:
    std::vector<TouchOverlay::Element>& out_;
    size_t n_ = 0;
};
} // namespace

// Starts from an empty list on each call, so it gains nothing from slot reuse; update uses the
// other form.
std::vector<TouchOverlay::Element> TouchOverlay::elementsFor(const std::vector<TouchShape>& shapes) {
    std::vector<Element> out;
    elementsFor(shapes, out);
    return out;
}

void TouchOverlay::elementsFor(const std::vector<TouchShape>& shapes, std::vector<Element>& out) {
    using Kind = TouchShape::Kind;
    Slots slots(out);
    for (const auto& s : shapes) {
        const float lift = s.pressed ? 0.25f : 0.0f; // a held control brightens
        const size_t first = slots.count();
        switch (s.kind) {
        case Kind::Area: {
            // Faint, so the controls and the editor's panel under it stay clear, and it takes no
            // pointer hits: the panel's buttons keep theirs.
            Element& e = slots.put("Area ", s.label, disc(), s.center, 0, {0.3f, 0.6f, 0.9f, s.pressed ? 0.14f : 0.07f},
                                   s.label, labelSize(0, s.label));
            e.half = s.half;
            break;
        }
        case Kind::JoystickBase:
            slots.put("JoystickBase", "", disc(), s.center, s.radius, {0.05f, 0.06f, 0.08f, 0.30f + lift});
            slots.put("JoystickRim", "", ring(), s.center, s.radius, {1, 1, 1, 0.45f + lift});
            break;
        case Kind::JoystickKnob:
            slots.put("JoystickKnob", "", disc(), s.center, s.radius, {0.92f, 0.94f, 0.97f, 0.45f + lift});
            break;
        case Kind::FireButton: {
            // Dimmed: grey, and its label is the hint (what to do to fire).
            const engine::Color fill =
                s.dimmed ? engine::Color{0.30f, 0.31f, 0.33f, 0.40f} : engine::Color{0.86f, 0.16f, 0.12f, 0.42f + lift};
            Element& e = slots.put("FireButton", "", disc(), s.center, s.radius, fill, s.label,
                                   labelSize(s.radius, s.label.size() < 4 ? std::string("FIRE") : s.label), true);
            if (s.dimmed) e.textColor = {1, 1, 1, 0.7f};
            slots.put("FireRim", "", ring(), s.center, s.radius,
                      s.dimmed ? engine::Color{1, 1, 1, 0.22f} : engine::Color{1, 0.85f, 0.8f, 0.35f + lift});
            break;
        }
        case Kind::Button: {
            // Switched on (aim, crouch): lit amber. Dimmed: faint, nothing to do.
            const engine::Color fill = s.dimmed    ? engine::Color{0.08f, 0.09f, 0.11f, 0.25f}
                                       : s.pressed ? engine::Color{0.88f, 0.62f, 0.16f, 0.70f}
                                                   : engine::Color{0.08f, 0.09f, 0.11f, 0.34f};
            Element& e =
                slots.put("Button ", s.label, disc(), s.center, s.radius, fill, s.label, labelSize(s.radius, s.label), true);
            if (s.dimmed) e.textColor = {1, 1, 1, 0.4f};
            slots.put("ButtonRim ", s.label, ring(), s.center, s.radius,
                      {1, 1, 1, s.dimmed ? 0.25f : 0.55f + lift});
            break;
        }
        }
        slots.fadeFrom(first, s.opacity);
    }
}

// Does nothing until the canvas exists, and adds the CanvasGroup the first time one is needed.
void TouchOverlay::fade(float opacity) {
    engine::GameObject* c = pixels_.canvas();
    if (!c) return;
    auto* group = c->getComponent<engine::ui::CanvasGroup>();
    if (!group) group = c->addComponent<engine::ui::CanvasGroup>();
    group->alpha = opacity;
}

void TouchOverlay::update(const std::vector<TouchShape>& shapes, float opacity, bool takeHits) {
    if (shapes.empty() && !pixels_.canvas()) return; // nothing shown yet: build nothing
    std::vector<Element>& elements = scratch_;
    elementsFor(shapes, elements);
    if (!takeHits)
        for (Element& e : elements) e.raycast = false;
    const int height = engine::Screen::height();
    fade(opacity);
    if (pixels_.canvas() && elements == shown_ && height == shownHeight_) return;
    if (!pixels_.canvas()) shown_.clear();
    std::vector<engine::ui::PixelOverlay::Piece> pieces;
    pieces.reserve(elements.size());
    for (const Element& e : elements) { // a round control in the square around it (an area as it is), its label bold
        const engine::Vec2 half = e.half.x > 0 ? e.half : engine::Vec2{e.radius, e.radius};
        pieces.push_back({e.name, e.center.x - half.x, e.center.y - half.y, 2 * half.x, 2 * half.y,
                          e.half.x > 0 ? engine::SpriteRef{} : e.sprite,
                          e.color, e.raycast, /*fill*/ -1, e.label, e.fontSize, e.textColor,
                          engine::ui::TextAnchor::MiddleCenter, /*bold*/ true, /*wrap*/ false, /*pivot*/ {0.5f, 0.5f}});
    }
    pixels_.show(pieces, height);
    fade(opacity);
    shown_ = elements;
    shownHeight_ = height;
    engine::ui::Canvas::forceUpdateCanvases();
}

} // namespace touch
