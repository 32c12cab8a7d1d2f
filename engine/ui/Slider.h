#pragma once
// A slider: a value between a minimum and a maximum.
#include "engine/core/Reflection.h"

namespace engine::ui {

class Slider : public Component {
public:
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    static void reflect(Reflect<Slider>& r) {
        r.field("value", &Slider::value).field("minValue", &Slider::minValue).field("maxValue", &Slider::maxValue);
    }
};

} // namespace engine::ui
