#pragma once
// The renderer: draws each frame into the window with OpenGL, the world through every camera in
// order of depth and then every canvas, and writes the screenshot the command line asked for.
// Headless it draws nothing.
#include "engine/core/Runtime.h"
#include "engine/render/DynamicScale.h"
#include "engine/render/Lighting.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Camera;
class Light;
class Mesh;

class RenderSystem : public System {
  public:
    explicit RenderSystem(Runtime& rt);
    ~RenderSystem() override;

    void render() override;
    // Forgets every shader, buffer and texture of the drawing context, which the next frame makes
    // again: for a context that was lost and given back (the browser's WebGL).
    void forgetDevice();

    // Reads the frame just drawn (before it is shown): RGBA rows from the top. False when headless.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    // Writes the frame just drawn as a PNG file; false (with a log line) when it cannot.
    bool writeScreenshot(const std::string& file);
    // Writes RGBA rows from the top as a PNG file; false (with a log line) when it cannot.
    static bool writePng(const std::vector<uint8_t>& rgba, int width, int height, const std::string& file);
    // Hands the next drawn frame (RGBA rows from the top) to `fn`, before it is shown.
    using Capture = std::function<void(const std::vector<uint8_t>& rgba, int width, int height)>;
    void captureNextFrame(Capture fn) { capture_ = std::move(fn); }
    // What the last drawn frame cost the graphics device: draw calls and triangles in all (sky, world,
    // interface and shadow maps), and the depth passes the shadows took with their share of both.
    struct FrameStats {
        int drawCalls = 0;
        long long triangles = 0;
        int shadowPasses = 0;
        int shadowDrawCalls = 0;
        long long shadowTriangles = 0;
        // The size the world was drawn at (below the screen's when scaled) and its share of it.
        int worldWidth = 0, worldHeight = 0;
        float renderScale = 1;
    };
    const FrameStats& frameStats() const { return stats_; }
    // Draw calls of the last frame (world and interface).
    int drawCalls() const { return stats_.drawCalls; }
    // What became of the command line's --screenshot: written, or why not (empty while pending).
    bool screenshotWritten() const { return screenshotWritten_; }
    const std::string& screenshotProblem() const { return screenshotProblem_; }

  private:
    struct Gpu;
    // An object to draw, what a frame draws of the world, the sun's light as the shaders take it, and
    // the shadow maps drawn for it (RenderSystem.cpp).
    struct ObjectDraw;
    struct WorldFrame;
    struct SunLight;
    struct Shadows;
    bool initDevice();

    // The share of the screen's resolution to draw the world at this frame: the quality tier's, times
    // the dynamic scale's share of it where that follows the frame time.
    float renderScale();
    // Whether an object reaches within `reach` metres of `eye` (0: no limit).
    static bool withinReach(const ObjectDraw& d, const Vec3& eye, float reach);
    // The world through every camera, in passes: the shadow maps, then for each camera its clear
    // (and sky), the opaque objects and the transparent ones; into the off-screen target (bound at
    // that size) when `offscreen`, else into the window.
    void drawWorld(int width, int height, bool offscreen);
    void gatherWorld(WorldFrame& world);
    // Sets the lit program's sun, ambient light, fog and rim colour.
    SunLight setLighting(const Light* sun);
    void drawShadows(const WorldFrame& world, const SunLight& sun, Shadows& out);
    // Hands the maps just drawn, and the corner darkening, to the lit program.
    void bindShadows(const Shadows& shadows);
    void clearView(const Camera& cam, float aspect, const SunLight& sun);
    void drawSky(const Camera& cam, float aspect, const Vec3& towardsSun, const Color& sunColor);
    // Sets the lit program's view, eye and the point lights nearest it.
    void setView(const Camera& cam, float aspect, const std::vector<PointLightPick>& points,
                 const std::vector<const Light*>& shadowedLamps);
    void drawOpaque(const WorldFrame& world, const Camera& cam, const Mat4& viewProj);
    void drawTransparent(const WorldFrame& world, const Camera& cam);
    // Draws what the camera sees of the list, objects of one mesh and surface in one instanced draw.
    void drawInstanced(const std::vector<ObjectDraw>& list, const Camera& cam);

    // Renders the opaque world's depth as the sun sees it, around the first camera; false when no
    // shadow map could be made.
    struct ShadowCaster {
        const Mesh* mesh;
        const Mat4* model;
        float radius; // of a sphere round the object's origin that holds it
    };
    bool drawShadowMap(const std::vector<ShadowCaster>& casters, const Camera& cam, const Vec3& lightDir,
                       Mat4& lightViewProj);
    // Draws the casters' depth into the bound target, one instanced draw per mesh.
    void drawDepth(const std::vector<ShadowCaster>& casters, const Mat4& viewProj);
    // Renders each lamp's map (as many as there are tiles), the casters within its reach looking down
    // from it; `viewProj` receives each map's matrix. The number of maps drawn.
    int drawLampShadows(const std::vector<ShadowCaster>& casters, const std::vector<PointLightPick>& lamps,
                        Mat4* viewProj);
    // Binds the baked corner darkening of the shown level (uploaded when it was baked anew).
    void setOcclusion();
    // The shader's point lights for a camera at `eye`; the lights in `shadowed` cast into the lamp map
    // of their index there.
    void setPointLights(const std::vector<PointLightPick>& lights, const Vec3& eye,
                        const std::vector<const Light*>& shadowed);
    // The screen painter's quads (the interface) over the world.
    void drawInterface(int width, int height);

    Runtime& rt_;
    std::unique_ptr<Gpu> gpu_;
    bool deviceFailed_ = false;
    FrameStats stats_;
    Capture capture_;
    bool screenshotWritten_ = false;
    std::string screenshotProblem_;
    DynamicScale scaleFor_;
    bool dynamicScale_ = false;
};

} // namespace engine
