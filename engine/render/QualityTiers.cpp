/*
 * Turns a quality choice into a tier, and a tier into its row of limits. The choice sits in one
 * process-wide variable, g_choice, which starts at Auto; tier() and dynamicScale() work their
 * answers out from it at each call, so a new choice takes effect the next time either is asked.
 * The free functions take what they need as arguments and leave that variable alone.
 */
#include "engine/render/QualityTiers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// High is the full look; medium and low cut the shadow passes first (half of a frame's triangles at
// high), then the per-pixel work.
constexpr std::array<QualityTable, 3> kTables{{
    {1024, 30, 0, 512, 1, false, 0.4f, 90, 1.0f},
    {1024, 36, 1, 512, 4, true, 0.7f, 140, 1.5f},
    {2048, 45, 2, 1024, 9, true, 1.0f, 0, 0},
}};

// Indexed by both enums, so the order must follow theirs; a tier reaches only the first three.
constexpr std::array<std::string_view, 4> kChoiceNames{"low", "medium", "high", "auto"};

QualityChoice g_choice = QualityChoice::Auto;

} // namespace

const QualityTable& qualityTable(QualityTier tier) {
    return kTables[static_cast<size_t>(tier)];
}

std::optional<QualityChoice> parseQuality(std::string_view name) {
    for (size_t i = 0; i < kChoiceNames.size(); ++i)
        if (kChoiceNames[i] == name) return static_cast<QualityChoice>(i);
    return std::nullopt;
}

std::string_view qualityName(QualityChoice choice) {
    return kChoiceNames[static_cast<size_t>(choice)];
}

std::string_view tierName(QualityTier tier) {
    return kChoiceNames[static_cast<size_t>(tier)];
}

QualityTier resolveTier(QualityChoice choice, bool phoneOrBrowser) {
    switch (choice) {
    case QualityChoice::Low: return QualityTier::Low;
    case QualityChoice::Medium: return QualityTier::Medium;
    case QualityChoice::High: return QualityTier::High;
    case QualityChoice::Auto: break;
    }
    return phoneOrBrowser ? QualityTier::Medium : QualityTier::High;
}

bool dynamicScaleFor(QualityChoice choice, bool phoneOrBrowser) {
    return choice == QualityChoice::Auto && phoneOrBrowser;
}

float baseRenderScale(QualityTier tier, float devicePixelRatio) {
    const float wanted = qualityTable(tier).effectivePixelRatio;
    // The negated test also sends a NaN ratio to 1. Medium's 1.5 on a screen of ratio 3 gives 0.5.
    if (wanted <= 0 || !(devicePixelRatio > wanted)) return 1;
    return wanted / devicePixelRatio;
}

QualityChoice RenderQuality::choice() {
    return g_choice;
}

void RenderQuality::setChoice(QualityChoice choice) {
    g_choice = choice;
}

QualityTier RenderQuality::tier() {
    return resolveTier(g_choice, phoneOrBrowser());
}

bool RenderQuality::dynamicScale() {
    return dynamicScaleFor(g_choice, phoneOrBrowser());
}

bool RenderQuality::phoneOrBrowser() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

int RenderQuality::particles(int pieces) {
    if (pieces <= 0) return 0;
    // At low, 10 pieces become 4, while a single one rounds to 0 and is lifted back to 1.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(pieces) * table().particleShare)));
}

} // namespace engine
