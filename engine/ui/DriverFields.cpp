// What the driver's "get" tells of an interface object beyond its components' fields: a text's
// words ("text"), a slider's value ("value") and whether a button takes presses ("interactable").
#include "engine/automation/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

void describeText(GameObject& o, nlohmann::json& out) {
    if (auto* t = o.getComponent<Text>()) out["text"] = t->text;
}

void describeSlider(GameObject& o, nlohmann::json& out) {
    if (auto* s = o.getComponent<Slider>()) out["value"] = s->value;
}

void describeButton(GameObject& o, nlohmann::json& out) {
    if (auto* b = o.getComponent<Button>()) out["interactable"] = b->interactable;
}

} // namespace

GSA_DRIVER_DESCRIPTION(describeText);
GSA_DRIVER_DESCRIPTION(describeSlider);
GSA_DRIVER_DESCRIPTION(describeButton);

} // namespace engine::ui
