#pragma once
// What the adverts on screen look like, as a list of rectangles with their texts, so drawing them is
// a plain walk over this list: the banner strip; a full-screen interstitial with a close button; a
// rewarded video with its progress and countdown, a skip button during it and a close button after it.
#include "packages/mediation/AdLayout.h"

#include <string>
#include <vector>

namespace mediation {

class Mediation;

struct AdDrawItem {
    enum class Kind { BannerStrip, FullScreen, Progress, Countdown, SkipButton, CloseButton } kind;
    AdRect rect;
    std::string text;
    float amount = 0; // Progress: the share of the video watched
};

std::vector<AdDrawItem> adOverlay(const Mediation& m, int screenW, int screenH);

} // namespace mediation
