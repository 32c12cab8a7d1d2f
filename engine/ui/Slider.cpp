/*
 * Keeps a slider's value inside its range, whichever end is larger, and tells listeners only when
 * the value really changes.
 */
#include "engine/ui/Slider.h"

#include <cmath>

namespace engine::ui {

float Slider::normalizedValue() const {
    // An empty range reads as 0, which avoids dividing by zero.
    if (maxValue == minValue) return 0;
    return glm::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setValue(float v) {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = glm::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value) return;
    value = v;
    onValueChanged.invoke(value);
}

} // namespace engine::ui
