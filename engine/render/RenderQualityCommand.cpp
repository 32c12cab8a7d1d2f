// Driver command: the render quality in force for this run, read or set (not stored: the settings
// screen stores the player's choice).
//   {"cmd":"render.quality"}                     ->  {"ok":true,"quality":"auto","tier":"high",...}
//   {"cmd":"render.quality","quality":"medium"}  ->  the same, after the change
#include "engine/automation/Driver.h"
#include "engine/core/Runtime.h"
#include "engine/render/QualityTiers.h"

namespace engine {

namespace {

nlohmann::json cmdRenderQuality(Runtime&, const nlohmann::json& in) {
    if (in.contains("quality")) {
        const auto choice = parseQuality(in.value("quality", std::string()));
        if (!choice) throw DriverError("quality must be low, medium, high or auto");
        RenderQuality::setChoice(*choice);
    }
    return {{"quality", std::string(qualityName(RenderQuality::choice()))},
            {"tier", std::string(tierName(RenderQuality::tier()))},
            {"dynamicScale", RenderQuality::dynamicScale()}};
}

} // namespace

GSA_DRIVER_COMMAND("render.quality", cmdRenderQuality);

} // namespace engine
