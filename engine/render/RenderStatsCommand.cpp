// Driver command: what the last drawn frame cost the graphics device, for budgeting a scene.
//   {"cmd":"render.stats"}  ->  {"ok":true,"drawCalls":74,"triangles":18000,"shadowPasses":1,...}
// with the size the world was drawn at ("worldWidth", "worldHeight", "renderScale") beside the
// screen's, and the quality tier in force. Headless nothing is drawn and every figure is 0 (`drawn`
// is false).
#include "engine/automation/Driver.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/QualityTiers.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"

namespace engine {

namespace {

nlohmann::json cmdRenderStats(Runtime& rt, const nlohmann::json&) {
    const auto* renderer = rt.system<RenderSystem>();
    const RenderSystem::FrameStats none;
    const RenderSystem::FrameStats& s = renderer ? renderer->frameStats() : none;
    return {{"drawn", Window::current() != nullptr && s.drawCalls > 0},
            {"drawCalls", s.drawCalls},
            {"triangles", s.triangles},
            {"shadowPasses", s.shadowPasses},
            {"shadowDrawCalls", s.shadowDrawCalls},
            {"shadowTriangles", s.shadowTriangles},
            {"worldWidth", s.worldWidth},
            {"worldHeight", s.worldHeight},
            {"renderScale", s.renderScale},
            {"screenWidth", Screen::width()},
            {"screenHeight", Screen::height()},
            {"quality", std::string(qualityName(RenderQuality::choice()))},
            {"tier", std::string(tierName(RenderQuality::tier()))},
            {"dynamicScale", RenderQuality::dynamicScale()}};
}

} // namespace

GSA_DRIVER_COMMAND("render.stats", cmdRenderStats);

} // namespace engine
