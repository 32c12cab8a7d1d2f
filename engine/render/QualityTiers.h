#pragma once
// How much the renderer spends on a frame, by tier: shadow maps, soft-shadow taps, the baked corner
// darkening, particle counts, how far the world is drawn, and the resolution the world is drawn at
// (the interface is always drawn at the screen's own). `Auto` picks by device: a phone or a browser
// gets medium with a render scale that follows the frame time, a desktop high.
#include <optional>
#include <string_view>

namespace engine {

enum class QualityChoice { Low, Medium, High, Auto };
enum class QualityTier { Low, Medium, High };

struct QualityTable {
    int shadowMapSize;      // texels a side of the sun's map
    float shadowReach;      // half the side, in metres, of the square of ground it covers
    int lampShadows;        // lamps that cast shadows (0 to 2)
    int lampTileSize;       // texels a side of each lamp's map
    int softShadowTaps;     // looks into the sun's map a pixel: 1, 4 or 9
    bool occlusion;         // the baked corner darkening
    float particleShare;    // of the pieces an impact or an explosion throws
    float drawDistance;     // metres beyond which objects are not drawn; 0 draws everything
    float effectivePixelRatio; // device pixels a CSS pixel the world is drawn at; 0 is the screen's own
};

const QualityTable& qualityTable(QualityTier tier);

// "low", "medium", "high", "auto"; nothing for any other text.
std::optional<QualityChoice> parseQuality(std::string_view name);
std::string_view qualityName(QualityChoice choice);
std::string_view tierName(QualityTier tier);

// The tier a choice comes to on a device; `Auto` is medium on a phone or in a browser, high elsewhere.
QualityTier resolveTier(QualityChoice choice, bool phoneOrBrowser);
// Whether the render scale follows the frame time: only where `Auto` chose for a phone or browser.
bool dynamicScaleFor(QualityChoice choice, bool phoneOrBrowser);
// The share of the screen's resolution the world is drawn at, for a tier on a screen of that
// device-pixel ratio: min(1, effective ratio / ratio).
float baseRenderScale(QualityTier tier, float devicePixelRatio);

// The choice in force for this run (set from the player's setting), and what it comes to here.
class RenderQuality {
  public:
    static QualityChoice choice();
    static void setChoice(QualityChoice choice);
    static QualityTier tier();
    static const QualityTable& table() { return qualityTable(tier()); }
    static bool dynamicScale();
    // True in the browser build (where a phone plays it); a desktop build answers false.
    static bool phoneOrBrowser();
    // Counts `pieces` down by the tier's particle share, keeping at least one.
    static int particles(int pieces);
};

} // namespace engine
