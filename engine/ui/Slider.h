#pragma once
// A slider: a value between a minimum and a maximum, set in code or by dragging across it. Its fill
// rectangle stretches from the left edge to the value; its handle sits at the value.
#include "engine/core/Action.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Slider : public Component {
  public:
    float value = 0; // from minValue to maxValue
    float minValue = 0; // the value at the left end
    float maxValue = 1; // the value at the right end
    bool wholeNumbers = false;
    bool interactable = true;
    ComponentRef<RectTransform> fillRect;
    ComponentRef<RectTransform> handleRect;
    ActionList onValueChanged;

    // Sets the value, kept within the range (and whole when asked); listeners run on a change.
    void setValue(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }

    static void reflect(Reflect<Slider>& r) {
        r.field("value", &Slider::value)
            .range(-1000000, 1000000, "units")
            .field("minValue", &Slider::minValue)
            .range(-1000000, 1000000, "units")
            .field("maxValue", &Slider::maxValue)
            .range(-1000000, 1000000, "units")
            .field("wholeNumbers", &Slider::wholeNumbers)
            .field("interactable", &Slider::interactable)
            .field("fillRect", &Slider::fillRect)
            .field("handleRect", &Slider::handleRect)
            .field("onValueChanged", &Slider::onValueChanged);
    }

  protected:
    std::string validate() const override {
        return maxValue < minValue ? "maxValue: below minValue" : "";
    }
};

} // namespace engine::ui
