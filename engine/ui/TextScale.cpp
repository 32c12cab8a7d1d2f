/*
 * Holds one text scale for the whole program; a NaN or infinite setting becomes 1.
 */
#include "engine/ui/TextScale.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
float g_scale = 1;
}

float textScale() {
    return g_scale;
}

void setTextScale(float scale) {
    g_scale = std::isfinite(scale) ? std::clamp(scale, 1.0f, 2.0f) : 1.0f;
}

} // namespace engine::ui
