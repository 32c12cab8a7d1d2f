/*
 * Polls the bar each frame; shown_, reset on enable, gates the label writes.
 */
#include "game/mission/HealthReadout.h"

#include <algorithm>
#include <cmath>

GSA_COMPONENT(HealthReadout);

int HealthReadout::wholePoints(float hitPoints) {
    // NaN and infinity have no int value, so they give 0, as negatives do; 72.1 gives 73.
    return std::isfinite(hitPoints) ? static_cast<int>(std::ceil(std::max(hitPoints, 0.0f))) : 0;
}

void HealthReadout::update() {
    if (!bar || !label) return;
    const int whole = wholePoints(bar->value);
    if (whole == shown_) return;
    shown_ = whole;
    label->text = caption.empty() ? std::to_string(whole) : caption + " " + std::to_string(whole);
}
