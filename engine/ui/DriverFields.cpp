// What the driver's "get" tells of an interface object beyond its components' fields: a text's
// words ("text", and "clipped" when they ran past its rectangle), a slider's value ("value"), whether a button takes presses ("interactable"), and
// where a rectangle was drawn ("screenRect", with a label's "fontPixels").
#include "engine/automation/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

void describeText(GameObject& o, nlohmann::json& out) {
    if (auto* t = o.getComponent<Text>()) {
        out["text"] = t->text;
        out["clipped"] = t->clipped();
    }
}

void describeSlider(GameObject& o, nlohmann::json& out) {
    if (auto* s = o.getComponent<Slider>()) out["value"] = s->value;
}

void describeButton(GameObject& o, nlohmann::json& out) {
    if (auto* b = o.getComponent<Button>()) out["interactable"] = b->interactable;
}

// As drawn at the last layout: the rectangle in screen pixels, and a label's letters.
void describeRect(GameObject& o, nlohmann::json& out) {
    auto* rt = o.getComponent<RectTransform>();
    if (!rt) return;
    Vec3 c[4];
    rt->worldCorners(c);
    const float w = c[2].x - c[0].x, h = c[2].y - c[0].y;
    out["screenRect"] = {c[0].x, c[0].y, w, h};
    if (auto* t = o.getComponent<Text>(); t && rt->size().x > 0)
        out["fontPixels"] = static_cast<float>(t->shownSize()) * w / rt->size().x;
}

} // namespace

GSA_DRIVER_DESCRIPTION(describeText);
GSA_DRIVER_DESCRIPTION(describeSlider);
GSA_DRIVER_DESCRIPTION(describeButton);
GSA_DRIVER_DESCRIPTION(describeRect);

} // namespace engine::ui
