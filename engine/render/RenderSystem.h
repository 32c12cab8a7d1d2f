#pragma once
// The renderer: draws each frame into the window with OpenGL, the world through every camera in
// order of depth and then every canvas, and writes the screenshot the command line asked for.
// Headless it draws nothing.
#include "engine/core/Runtime.h"
#include "engine/render/Lighting.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Camera;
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
    // Draw calls of the last frame (world and interface).
    int drawCalls() const { return drawCalls_; }
    // What became of the command line's --screenshot: written, or why not (empty while pending).
    bool screenshotWritten() const { return screenshotWritten_; }
    const std::string& screenshotProblem() const { return screenshotProblem_; }

  private:
    struct Gpu;
    bool initDevice();
    void drawWorld(int width, int height);
    void drawSky(const Camera& cam, float aspect, const Vec3& towardsSun, const Color& sunColor);
    // Renders the opaque world's depth as the sun sees it, around the first camera; false when no
    // shadow map could be made.
    struct ShadowCaster {
        const Mesh* mesh;
        const Mat4* model;
    };
    bool drawShadowMap(const std::vector<ShadowCaster>& casters, const Camera& cam, const Vec3& lightDir,
                       Mat4& lightViewProj);
    void setPointLights(const std::vector<PointLightPick>& lights, const Vec3& eye);
    void drawInterface(int width, int height);

    Runtime& rt_;
    std::unique_ptr<Gpu> gpu_;
    bool deviceFailed_ = false;
    int drawCalls_ = 0;
    Capture capture_;
    bool screenshotWritten_ = false;
    std::string screenshotProblem_;
};

} // namespace engine
