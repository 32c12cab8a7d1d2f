/*
 * Averages frame times over a fixed window and moves the scale at most one step per full window.
 * Windows on time must follow each other to earn a climb; any other window restarts their count.
 */
#include "engine/render/DynamicScale.h"

#include <algorithm>
#include <cmath>

namespace engine {

void DynamicScale::reset(float ceiling) {
    ceiling_ = std::isnan(ceiling) ? 1.0f : std::clamp(ceiling, kFloor, 1.0f); // unknown: the screen's own
    scale_ = ceiling_;
    sum_ = 0;
    frames_ = 0;
    onTime_ = 0;
    raiseAfter_ = kRaiseAfter;
}

float DynamicScale::update(double frameSeconds, double targetSeconds) {
    // Written as negated comparisons so that NaN is rejected too.
    if (!(frameSeconds > 0) || frameSeconds > kStall || !(targetSeconds > 0)) return scale_;
    sum_ += frameSeconds;
    if (++frames_ < kWindow) return scale_;
    const double mean = sum_ / frames_;
    sum_ = 0;
    frames_ = 0;
    // Aiming at 16.7 ms, a mean above 20 ms is slow and one up to 17.5 ms is on time.
    if (mean > targetSeconds * kSlow) {
        onTime_ = 0;
        if (scale_ > kFloor) {
            scale_ = std::max(kFloor, scale_ - kDown);
            raiseAfter_ = kRaiseAfterDrop;
        }
    } else if (mean <= targetSeconds * kOnTime) {
        if (++onTime_ >= raiseAfter_ && scale_ < ceiling_) {
            scale_ = std::min(ceiling_, scale_ + kUp);
            onTime_ = 0;
            raiseAfter_ = kRaiseAfter;
        }
    } else {
        onTime_ = 0; // between the two: neither
    }
    return scale_;
}

} // namespace engine
