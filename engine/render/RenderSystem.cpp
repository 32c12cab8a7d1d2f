/*
 * Draws a frame: the world, at the screen's size or smaller into a target of its own, then the
 * interface over it at full size, then the swap. The world's part gathers the listed components
 * once, sets the sun's light, renders the shadow maps for the first camera and then draws every
 * camera in turn with those same maps. The steps share the device objects in gpu_, the counters in
 * stats_ and the GL state itself. Uniforms go to whichever program is current, so a step that
 * switches program or framebuffer has to be followed by one that switches back.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Screen.h"
#include "engine/core/FrameRate.h"
#include "engine/core/Time.h"
#include "engine/render/AmbientOcclusion.h"
#include "engine/render/Camera.h"
#include "engine/render/DeviceObjects.h"
#include "engine/render/GL.h"
#include "engine/render/Light.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualityTiers.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/ScreenQuadPass.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedDraw.h"
#include "engine/render/WorldShaders.h"
#include "engine/render/WorldTarget.h"
#include "engine/window/DriverAllocations.h"
#include "engine/window/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace engine {

namespace {

// Point lights the lit shader takes.
constexpr size_t kPointLights = 8;
// The lamps' shadow maps: at most this many tiles side by side in one depth texture (their size and
// how many are drawn come with the quality tier).
constexpr int kLampShadows = 2;

// A depth texture to render a shadow map into and the framebuffer that holds it; false when the
// device cannot draw into it.
bool makeDepthTarget(int width, int height, GLuint& tex, GLuint& fbo) {
    // Both names stay set even when the device refuses the target. The callers then raise their
    // failed flag, which keeps later frames from using it, and forgetDevice deletes the two.
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Compared as it is sampled, with the four nearest texels blended: soft edges for little cost.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A sample now answers a comparison instead of giving a depth: 1 where the reference is no
    // farther than the stored depth, 0 where something nearer was stored, and a share between when
    // filtering blends texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    // There is no colour attachment, so drawing to and reading from colour are switched off;
    // desktop GL may otherwise call the framebuffer incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

// Deletes a depth target made at another size than `size` (the quality tier changed), so it is made
// again at this one.
void forgetIfResized(int& madeSize, int size, GLuint& tex, GLuint& fbo) {
    // The zeroed names are what make the caller's test for a missing framebuffer create the target
    // again. The size is recorded even when nothing was made yet, because the caller makes the
    // target at that size straight afterwards.
    if (fbo && madeSize != size) {
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &tex);
        fbo = tex = 0;
    }
    madeSize = size;
}

// Device pixels a CSS pixel (a window coordinate on the desktop).
float devicePixelRatio() {
#ifdef __EMSCRIPTEN__
    return static_cast<float>(emscripten_get_device_pixel_ratio());
#else
    // The axis with the larger scale decides; without a window there is nothing to scale and the
    // answer is 1.
    const Window* w = Window::current();
    return w ? std::max(w->pointerScale().x, w->pointerScale().y) : 1.0f;
#endif
}

} // namespace

// Everything made in the device context, with the uniform locations of the programs. It is put in
// gpu_ only once complete, so a set gpu_ means the lit, sky and interface programs are ready; the
// depth program may still be 0.
struct RenderSystem::Gpu {
    GLuint lit = 0, sky = 0, skyVao = 0, depth = 0;
    GLint uViewProj, uCamPos, uTiling, uTex, uLightDir, uLightColor, uAmbient, uUnlit, uFog, uFogColor;
    GLint uPointCount, uPointPos, uPointColor, uInvViewProj, uZenith, uHorizon;
    GLint uSunDir, uSunColor, uNight, uTime, uRim, uRimColor, uShadowMatrix, uShadowMap, uShadowOn;
    GLint uLightViewProj, uShadowTaps;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0, lampTile = 0; // of the maps made
    // Once set, no shadow map is tried again until the device is forgotten, so the warning is
    // logged once and not every frame. lampFailed does the same for the lamps.
    bool shadowFailed = false;
    GLint uPointShadow, uLampShadowMap, uLampShadowMatrix;
    GLint uAoOn, uAoLight, uAoTop, uAoArea, uAoHeight;
    GLuint aoLight = 0, aoTop = 0;
    // Version of the occlusion map last uploaded; setOcclusion compares it to know when the
    // textures are stale.
    uint64_t aoVersion = 0;
    GLuint lampFbo = 0, lampTex = 0;
    bool lampFailed = false;
    GLuint instanceVbo = 0;
    // Scratch for the per-instance data, kept between draws to save allocating. drawInstanced and
    // drawDepth both clear, refill and upload it with different layouts, so nothing in it outlives
    // the call.
    std::vector<float> instances;
    ScreenQuadPass screen;
    WorldTarget world;
    bool worldReady = false;
};

// One object for one frame. The matrix is a copy, but `r` points at the live component, so a draw
// must not be kept beyond the frame.
struct RenderSystem::ObjectDraw {
    MeshRenderer* r;
    Mat4 model;
    int layer;
    float radius; // of a sphere round the object's origin that holds it
};

// Filled anew by gatherWorld each frame. Shadow casters and instance groups point into `opaque`
// and `blended`, so neither list may grow once drawing has begun.
struct RenderSystem::WorldFrame {
    std::vector<Camera*> cameras; // by depth
    std::vector<ObjectDraw> opaque, blended;
    const Light* sun = nullptr; // the first directional light
    std::vector<PointLightPick> points;
};

// Stays usable without a sun: `light` is then null, the direction straight down and the intensity
// 0, so shining() is black.
struct RenderSystem::SunLight {
    const Light* light;
    Vec3 direction; // the way its light travels
    Color color;    // before its intensity
    float intensity;
    Color shining() const { return {color.r * intensity, color.g * intensity, color.b * intensity, 1}; }
};

// A lamp's place in `lamps` is also its matrix and its tile in the shared texture. Only the first
// lamps.size() matrices are filled.
struct RenderSystem::Shadows {
    bool sunOn = false;
    Mat4 sunMatrix{1.0f};
    Mat4 lampMatrices[kLampShadows];
    std::vector<const Light*> lamps; // the lamps with a map, in the maps' order
};

RenderSystem::RenderSystem(Runtime& rt) : rt_(rt) {}

RenderSystem::~RenderSystem() {
    forgetDevice();
}

// Deletes with GL calls and drops gpu_, so the next render builds everything again through
// initDevice. Does nothing when no device objects were made.
void RenderSystem::forgetDevice() {
    if (!gpu_) return;
    // The device context goes with the window (or was lost): forget every device object made in it.
    gl::releaseDeviceObjects();
    skinned::forgetDevice();
    glDeleteProgram(gpu_->lit);
    glDeleteProgram(gpu_->sky);
    // May be 0 when the shadow program did not build; glDeleteProgram ignores 0.
    glDeleteProgram(gpu_->depth);
    if (gpu_->shadowFbo) glDeleteFramebuffers(1, &gpu_->shadowFbo);
    if (gpu_->shadowTex) glDeleteTextures(1, &gpu_->shadowTex);
    if (gpu_->lampFbo) glDeleteFramebuffers(1, &gpu_->lampFbo);
    if (gpu_->lampTex) glDeleteTextures(1, &gpu_->lampTex);
    if (gpu_->aoLight) glDeleteTextures(1, &gpu_->aoLight);
    if (gpu_->aoTop) glDeleteTextures(1, &gpu_->aoTop);
    gpu_->world.release();
    glDeleteVertexArrays(1, &gpu_->skyVao);
    glDeleteBuffers(1, &gpu_->instanceVbo);
    gpu_->screen.release();
    gpu_.reset();
    deviceFailed_ = false;
}

// Runs its body once: success is remembered by gpu_ and failure by deviceFailed_, so a device that
// cannot build the shaders does not compile them again every frame. The lit, sky and interface
// programs are required; the depth program and the world target are optional and only cost their
// feature.
bool RenderSystem::initDevice() {
    if (gpu_) return true;
    if (deviceFailed_) return false;
    DriverAllocations driver; // the driver's shader compiler keeps some of what it allocates
    auto g = std::make_unique<Gpu>();
    g->lit = gl::buildProgram("lit", std::string(shaders::skinning) + shaders::litVertex, shaders::litFragment);
    const bool screenReady = g->screen.init();
    g->sky = gl::buildProgram("sky", shaders::skyVertex, shaders::skyFragment);
    g->depth = gl::buildProgram("shadow", std::string(shaders::skinning) + shaders::depthVertex, shaders::depthFragment);
    if (!g->lit || !screenReady || !g->sky) {
        deviceFailed_ = true;
        return false;
    }
    // A uniform the program lacks gives -1, and glUniform calls ignore that location, so the
    // results need no check.
    auto loc = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    g->uViewProj = loc(g->lit, "uViewProj");
    g->uCamPos = loc(g->lit, "uCamPos");
    g->uTiling = loc(g->lit, "uTiling");
    g->uTex = loc(g->lit, "uTex");
    g->uLightDir = loc(g->lit, "uLightDir");
    g->uLightColor = loc(g->lit, "uLightColor");
    g->uAmbient = loc(g->lit, "uAmbient");
    g->uUnlit = loc(g->lit, "uUnlit");
    g->uFog = loc(g->lit, "uFog");
    g->uFogColor = loc(g->lit, "uFogColor");
    g->uPointCount = loc(g->lit, "uPointCount");
    g->uPointPos = loc(g->lit, "uPointPos");
    g->uPointColor = loc(g->lit, "uPointColor");
    g->uInvViewProj = loc(g->sky, "uInvViewProj");
    g->uZenith = loc(g->sky, "uZenith");
    g->uHorizon = loc(g->sky, "uHorizon");
    g->uSunDir = loc(g->sky, "uSunDir");
    g->uSunColor = loc(g->sky, "uSunColor");
    g->uNight = loc(g->sky, "uNight");
    g->uTime = loc(g->sky, "uTime");
    g->uRim = loc(g->lit, "uRim");
    g->uRimColor = loc(g->lit, "uRimColor");
    g->uShadowMatrix = loc(g->lit, "uShadowMatrix");
    g->uShadowMap = loc(g->lit, "uShadowMap");
    g->uShadowOn = loc(g->lit, "uShadowOn");
    g->uShadowTaps = loc(g->lit, "uShadowTaps");
    // Asking program 0 for a location would raise a GL error.
    g->uLightViewProj = g->depth ? loc(g->depth, "uLightViewProj") : -1;
    g->uPointShadow = loc(g->lit, "uPointShadow");
    g->uLampShadowMap = loc(g->lit, "uLampShadowMap");
    g->uLampShadowMatrix = loc(g->lit, "uLampShadowMatrix");
    g->uAoOn = loc(g->lit, "uAoOn");
    g->uAoLight = loc(g->lit, "uAoLight");
    g->uAoTop = loc(g->lit, "uAoTop");
    g->uAoArea = loc(g->lit, "uAoArea");
    g->uAoHeight = loc(g->lit, "uAoHeight");
    // Without its program the world is drawn at the screen's resolution.
    g->worldReady = g->world.init();
    // Without its program the world simply goes unshadowed.
    g->shadowFailed = g->lampFailed = !g->depth;
    // Stays without attributes: the sky is drawn as three vertices with no buffer behind them, but
    // a core profile still wants a vertex array bound.
    glGenVertexArrays(1, &g->skyVao);
    glGenBuffers(1, &g->instanceVbo);
    gl::attachDeviceObjects();
    // Handed over last, so that no other method meets a half-filled Gpu.
    gpu_ = std::move(g);
    return true;
}

// One frame from start to swap. Without a window or a working device nothing is drawn and the
// counters keep their last values, but a screenshot that is due still records why it failed and
// ends the run, so a scripted run does not wait for ever.
void RenderSystem::render() {
    const auto& o = rt_.options();
    // A requested frame of 0 or less counts as 1. From the due frame on the test stays true.
    const bool screenshotDue =
        !o.screenshotFile.empty() && Time::frameCount() >= std::max(1, o.screenshotFrame);
    Window* w = Window::current();
    if (!w || !initDevice()) {
        if (screenshotDue) {
            Log::warning("No screenshot without a window: {}", o.screenshotFile);
            screenshotProblem_ = "there is no window to take it from";
            rt_.requestQuit();
        }
        return;
    }
    const int width = Screen::width(), height = Screen::height();
    DriverAllocations driver; // the software rasterizer compiles and keeps shader variants as it draws
    stats_ = {};
    glViewport(0, 0, width, height);
#ifdef GL_MULTISAMPLE
    glEnable(GL_MULTISAMPLE); // OpenGL ES has no switch: a multisampled buffer always smooths
#endif
    const float scale = renderScale();
    // At a scale of 0.5 a 1920 by 1080 screen gives a world of 960 by 540. At least one pixel is
    // kept each way, so a tiny window never asks for an empty target.
    const int worldWidth = std::max(1, static_cast<int>(std::lround(float(width) * scale)));
    const int worldHeight = std::max(1, static_cast<int>(std::lround(float(height) * scale)));
    // At full scale the first test fails and the target is not touched. If the target cannot be
    // bound the world goes straight to the screen at full size, and the sizes and scale reported
    // below follow this flag and not the wish.
    const bool scaled = (worldWidth < width || worldHeight < height) && gpu_->worldReady &&
                        gpu_->world.bind(worldWidth, worldHeight);
    drawWorld(scaled ? worldWidth : width, scaled ? worldHeight : height, scaled);
    if (scaled) {
        gpu_->world.present(width, height);
        ++stats_.drawCalls;
        stats_.triangles += 1;
    }
    stats_.worldWidth = scaled ? worldWidth : width;
    stats_.worldHeight = scaled ? worldHeight : height;
    stats_.renderScale = scaled ? scale : 1;
    drawInterface(width, height);
    // Read before the swap, since the back buffer's contents are undefined after it, and after the
    // interface, so the picture has both layers.
    if (capture_) {
        std::vector<uint8_t> rgba;
        int cw = 0, ch = 0;
        readPixels(rgba, cw, ch);
        // Moved out and cleared before the call, so a callback that asks for another capture does
        // not have its request wiped on return.
        auto fn = std::move(capture_);
        capture_ = nullptr;
        fn(rgba, cw, ch);
    }
    if (screenshotDue) {
        screenshotWritten_ = writeScreenshot(o.screenshotFile);
        if (!screenshotWritten_) screenshotProblem_ = "it could not be written (see the log)";
        rt_.requestQuit();
    }
    w->swap();
}

// Draws the sky as one triangle without vertex data, using the inverse view-projection to lead
// from the screen back into the world. Called from clearView after the clear, so everything else
// lands on top of it.
void RenderSystem::drawSky(const Camera& cam, float aspect, const Vec3& towardsSun, const Color& sunColor) {
    Gpu& g = *gpu_;
    const RenderSettings& rs = RenderSettings::current();
    const Mat4 inv = glm::inverse(cam.projectionMatrix(aspect) * cam.viewMatrix());
    glUseProgram(g.sky);
    glUniformMatrix4fv(g.uInvViewProj, 1, GL_FALSE, &inv[0][0]);
    const Color z = rs.skyColor, h = rs.horizon();
    glUniform3f(g.uZenith, z.r, z.g, z.b);
    glUniform3f(g.uHorizon, h.r, h.g, h.b);
    glUniform3f(g.uSunDir, towardsSun.x, towardsSun.y, towardsSun.z);
    glUniform3f(g.uSunColor, sunColor.r, sunColor.g, sunColor.b);
    // A dark sky is a night sky.
    const float zenithLight = 0.3f * z.r + 0.59f * z.g + 0.11f * z.b;
    // Full day at a zenith brightness of 0.22 or more, full night at 0.08 or less, and a straight
    // blend between: 0.15 gives 0.5.
    glUniform1f(g.uNight, std::clamp((0.22f - zenithLight) / 0.14f, 0.0f, 1.0f));
    // Wrapped so that a long run keeps its precision as a float: close to 100000 seconds
    // neighbouring floats are still only about 0.008 apart.
    glUniform1f(g.uTime, static_cast<float>(std::fmod(Time::unscaledTime(), 100000.0)));
    // The sky neither tests nor writes depth, so it cannot hide an object however near or far.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glBindVertexArray(g.skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    stats_.triangles += 1;
    // Both must be put back: with depth writes off a later camera's depth clear would do nothing,
    // and setView sends its uniforms to the current program, which has to be the lit one.
    glDepthMask(GL_TRUE);
    glUseProgram(g.lit);
}

// Picks anew for each camera, while the shadow maps were made for the first camera only. The two
// choices can differ, so a light finds its map by its address in `shadowed`, not by its place
// among the picks.
void RenderSystem::setPointLights(const std::vector<PointLightPick>& all, const Vec3& eye,
                                  const std::vector<const Light*>& shadowed) {
    Gpu& g = *gpu_;
    constexpr size_t kMax = kPointLights;
    const auto picked = pickPointLights(all, eye, kMax);
    float pos[kMax * 4] = {}, col[kMax * 3] = {};
    GLint map[kMax];
    for (size_t i = 0; i < picked.size(); ++i) {
        const Light& l = *picked[i].light;
        const auto at = std::find(shadowed.begin(), shadowed.end(), &l);
        // The index of the light's map, or -1 for a light without one.
        map[i] = at == shadowed.end() ? -1 : static_cast<GLint>(at - shadowed.begin());
        const Vec3 p = picked[i].position;
        pos[i * 4] = p.x;
        pos[i * 4 + 1] = p.y;
        pos[i * 4 + 2] = p.z;
        // The range travels as the fourth component of the position.
        pos[i * 4 + 3] = l.range;
        col[i * 3] = l.color.r * l.intensity;
        col[i * 3 + 1] = l.color.g * l.intensity;
        col[i * 3 + 2] = l.color.b * l.intensity;
    }
    // The arrays are uploaded whole, so the unused slots are marked as having no map.
    for (size_t i = picked.size(); i < kMax; ++i)
        map[i] = -1;
    glUniform1i(g.uPointCount, static_cast<GLint>(picked.size()));
    glUniform1iv(g.uPointShadow, kMax, map);
    glUniform4fv(g.uPointPos, kMax, pos);
    glUniform3fv(g.uPointColor, kMax, col);
}

// Measures to the near side of the object's sphere, so a big object does not vanish while part of
// it is in range: with a reach of 90, one 95 metres away of radius 10 is still drawn. A reach of 0
// means no limit.
bool RenderSystem::withinReach(const ObjectDraw& d, const Vec3& eye, float reach) {
    return reach <= 0 || glm::distance(Vec3(d.model[3]), eye) - d.radius < reach;
}

// The tier's fixed share times the share that follows the frame time: a base of 0.5 with a dynamic
// 0.8 gives 0.4. Each call hands scaleFor_ this frame's time, so it belongs once in a frame.
float RenderSystem::renderScale() {
    const float base = baseRenderScale(RenderQuality::tier(), devicePixelRatio());
    const bool dynamic = RenderQuality::dynamicScale();
    if (dynamic != dynamicScale_) {
        scaleFor_.reset(1); // the dynamic share starts again at the tier's whole scale
        dynamicScale_ = dynamic;
    }
    if (!dynamic) return base;
    const int cap = FrameRate::target();
    // The second argument is the time a frame may take: 1/30 second under a cap of 30, and 1/60
    // when no cap is set.
    return base * scaleFor_.update(Time::unscaledDeltaTime(), 1.0 / (cap > 0 ? cap : 60));
}

// Expects its target to be bound already. The shadow maps are drawn between gathering and the
// cameras, which is why the framebuffer, viewport and lit program are all set again before the
// first camera.
void RenderSystem::drawWorld(int width, int height, bool offscreen) {
    WorldFrame world;
    gatherWorld(world);
    // glClear leaves depth alone while depth writes are off, so they are switched on before
    // anything is cleared.
    glDepthMask(GL_TRUE);
    // No camera gives a black picture and no shadow work. It also lets drawShadows take the front
    // camera without a check.
    if (world.cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const SunLight sun = setLighting(world.sun);
    Shadows shadows;
    drawShadows(world, sun, shadows);
    // The shadow passes drew into their own maps: back to the world's picture.
    if (!offscreen || !gpu_->world.bind(width, height)) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // Must follow drawShadows, which creates or resizes the maps, fills the matrices and can leave
    // the depth program current.
    bindShadows(shadows);
    const float aspect = height > 0 ? float(width) / float(height) : 1;
    // Lowest depth first, so a camera of greater depth draws over the earlier ones.
    for (Camera* cam : world.cameras) {
        clearView(*cam, aspect, sun);
        setView(*cam, aspect, world.points, shadows.lamps);
        drawOpaque(world, *cam, cam->projectionMatrix(aspect) * cam->viewMatrix());
        drawTransparent(world, *cam);
    }
    // Leaves no mesh's vertex array bound, so buffer bindings made later cannot change it.
    glBindVertexArray(0);
}

// Sorts what is listed into the frame's draws, cameras and lights. A material with alpha below 1
// goes to the blended list, which the shadow passes do not read, so such objects cast no shadow.
void RenderSystem::gatherWorld(WorldFrame& world) {
    RenderRegistry& reg = renderRegistry();
    reg.compact();
    // The distance of a mesh's farthest vertex from its origin, measured once a frame for each
    // mesh however many objects share it.
    std::map<const Mesh*, float> meshRadius;
    for (MeshRenderer* r : reg.renderers.items()) {
        if (!r || r->isDestroyed() || !r->mesh || r->mesh->indices.empty()) continue;
        const GameObject& obj = r->gameObject();
        const Mat4 model = obj.transform().localToWorldMatrix();
        auto [it, added] = meshRadius.try_emplace(r->mesh.get(), 0.0f);
        if (added)
            for (const Vec3& p : r->mesh->positions)
                it->second = std::max(it->second, glm::length(p));
        // The columns' lengths are the scales along the three axes, and the largest is used so the
        // sphere still holds an unevenly scaled object. A unit box reaches 0.866 to its corner;
        // stretched 4 times on one axis it gets 3.46.
        const float scale =
            std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        (r->material.color.a < 1 ? world.blended : world.opaque).push_back({r, model, obj.layer(), it->second * scale});
    }
    for (Camera* cam : reg.cameras.items())
        if (cam && !cam->isDestroyed()) world.cameras.push_back(cam);
    for (Light* l : reg.lights.items()) {
        if (!l || l->isDestroyed()) continue;
        // The first listed light that is not a point light becomes the sun; further ones add no
        // light.
        if (l->lightType == LightType::Point)
            world.points.push_back({l, l->transform().position()});
        else if (!world.sun)
            world.sun = l;
    }
    // Stable, so cameras of equal depth keep the order they were listed in and do not swap from
    // frame to frame.
    std::stable_sort(world.cameras.begin(), world.cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
}

// Sets the uniforms that hold for every camera of the frame, and returns the sun for the shadow
// pass and the sky. It makes the lit program current first, since the uniforms would otherwise
// land in another one.
RenderSystem::SunLight RenderSystem::setLighting(const Light* light) {
    Gpu& g = *gpu_;
    const RenderSettings& rs = RenderSettings::current();
    glUseProgram(g.lit);
    glUniform1i(g.uTex, 0);
    glActiveTexture(GL_TEXTURE0);
    const SunLight sun{light, light ? glm::normalize(light->transform().forward()) : Vec3(0, -1, 0),
                       light ? light->color : Color{0, 0, 0, 1}, light ? light->intensity : 0};
    const Color& lc = sun.color;
    const float li = sun.intensity;
    const Color shining = sun.shining();
    glUniform3f(g.uLightDir, sun.direction.x, sun.direction.y, sun.direction.z);
    glUniform3f(g.uLightColor, shining.r, shining.g, shining.b);
    glUniform3f(g.uAmbient, rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
    // A fourth component of 0 stands for fog switched off, whatever mode is stored.
    glUniform4f(g.uFog, rs.fogStartDistance, rs.fogEndDistance, rs.fogDensity,
                rs.fog ? float(rs.fogMode) : 0.0f);
    glUniform3f(g.uFogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    // The rim round figures takes the colour of the light about them.
    const Vec3 rim = glm::min(Vec3(lc.r, lc.g, lc.b) * (li * 0.5f) +
                                  Vec3(rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b) * 0.6f,
                              Vec3(0.8f));
    // Half the sun plus 0.6 of the ambient, capped at 0.8 a channel: a white sun of intensity 1
    // with ambient 0.4 gives 0.74, and one of intensity 2 would give 1.24 and is held at 0.8.
    glUniform3f(g.uRimColor, rim.x, rim.y, rim.z);
    return sun;
}

void RenderSystem::drawShadows(const WorldFrame& world, const SunLight& sun, Shadows& out) {
    // The opaque world the first camera sees, as the sun sees it and as the nearest lamps that cast
    // shadows see it.
    std::vector<ShadowCaster> casters;
    // One set of maps serves the whole frame, so this camera's layers, position and draw distance
    // decide what casts for the others too.
    const Camera* first = world.cameras.front();
    const float reach = RenderQuality::table().drawDistance;
    const Vec3 eye = first->transform().position();
    for (const ObjectDraw& d : world.opaque) {
        if (!first->seesLayer(d.layer) || d.r->material.unlit || !withinReach(d, eye, reach)) continue;
        // Points at the matrix inside world.opaque, which has to stay as it is until the passes
        // are done.
        casters.push_back({d.r->mesh.get(), &d.model, d.radius});
    }
    // Comes ahead of the shadow passes, which draw the skinned figures too, and runs even when no
    // shadow is wanted, because drawOpaque calls skinned::drawLit either way.
    skinned::beginFrame(gpu_->lit, gpu_->depth, first->transform().position(), *first);
    if (sun.light && sun.intensity > 0) out.sunOn = drawShadowMap(casters, *first, sun.direction, out.sunMatrix);
    std::vector<PointLightPick> lamps;
    // The lamps are chosen from the lights the lit shader would take for this camera, so no map
    // goes to a light too far down the list to be drawn.
    const auto nearest = pickPointLights(world.points, first->transform().position(), kPointLights);
    for (size_t i : pickShadowLamps(nearest, kLampShadows))
        lamps.push_back(nearest[i]);
    // May be fewer than were asked for: the tier allows 0, 1 or 2 lamp maps. Only lamps that got a
    // map are passed on; the rest light without shadows.
    const int lampMaps = drawLampShadows(casters, lamps, out.lampMatrices);
    for (int i = 0; i < lampMaps; ++i)
        out.lamps.push_back(lamps[static_cast<size_t>(i)].light);
}

// Gives every map its own texture unit: the material's texture has 0, the sun's map 1, the lamps'
// maps 2 and the occlusion maps 3 and 4. The sampler uniforms are set even without a map, because
// they start at 0 and GL refuses a draw where samplers of different types share a unit.
void RenderSystem::bindShadows(const Shadows& shadows) {
    Gpu& g = *gpu_;
    glUseProgram(g.lit);
    glUniformMatrix4fv(g.uLampShadowMatrix, kLampShadows, GL_FALSE, &shadows.lampMatrices[0][0][0]);
    glUniform1i(g.uLampShadowMap, 2);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadows.lamps.empty() ? 0 : g.lampTex);
    // Writes uniforms of the lit program, so it has to come after the glUseProgram above.
    setOcclusion();
    glUniformMatrix4fv(g.uShadowMatrix, 1, GL_FALSE, &shadows.sunMatrix[0][0]);
    glUniform1f(g.uShadowOn, shadows.sunOn ? 1.0f : 0.0f);
    glUniform1i(g.uShadowTaps, RenderQuality::table().softShadowTaps);
    glUniform1i(g.uShadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows.sunOn ? g.shadowTex : 0);
    // Back to unit 0, where uTex reads, so that a texture bound later does not replace a shadow
    // map.
    glActiveTexture(GL_TEXTURE0);
}

// Decides what a camera keeps of the picture so far. Relies on depth writes being on, which
// drawSky and drawTransparent restore before they return.
void RenderSystem::clearView(const Camera& cam, float aspect, const SunLight& sun) {
    switch (cam.clearFlags) {
    case CameraClear::Skybox: {
        const Color c = RenderSettings::current().horizon();
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Negated because the sky wants the way towards the sun, while the sun's direction is the
        // way its light travels.
        drawSky(cam, aspect, -sun.direction, sun.shining());
        break;
    }
    case CameraClear::SolidColor:
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    // Keeps the earlier cameras' picture but forgets their depth, so this camera's objects lie
    // over it and are not cut by what is already there.
    case CameraClear::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    // Depth is kept as well, so earlier objects can still hide this camera's.
    case CameraClear::Nothing:
        break;
    }
}

// Expects the lit program to be current. It switches the depth test back on after drawSky, and the
// point lights are chosen here because the nearest ones depend on this camera's position.
void RenderSystem::setView(const Camera& cam, float aspect, const std::vector<PointLightPick>& points,
                           const std::vector<const Light*>& shadowedLamps) {
    Gpu& g = *gpu_;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both faces are drawn, so flat meshes such as a quad can be seen from behind.
    glDisable(GL_CULL_FACE);
    const Mat4 viewProj = cam.projectionMatrix(aspect) * cam.viewMatrix();
    glUniformMatrix4fv(g.uViewProj, 1, GL_FALSE, &viewProj[0][0]);
    const Vec3 cp = cam.transform().position();
    glUniform3f(g.uCamPos, cp.x, cp.y, cp.z);
    setPointLights(points, cp, shadowedLamps);
}

// Depth writes are on here, so what this draws hides blended objects that lie behind it. Skinned
// figures follow the plain meshes and count into the same stats.
void RenderSystem::drawOpaque(const WorldFrame& world, const Camera& cam, const Mat4& viewProj) {
    glDisable(GL_BLEND);
    drawInstanced(world.opaque, cam);
    skinned::drawLit(cam, viewProj, stats_);
}

void RenderSystem::drawTransparent(const WorldFrame& world, const Camera& cam) {
    if (world.blended.empty()) return;
    // Blended over what is drawn, without hiding what lies behind them.
    glEnable(GL_BLEND);
    // The depth test stays on, so opaque objects in front still cover these; only the writing of
    // depth is switched off, and it comes back on below for the next camera's clear.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawInstanced(world.blended, cam);
    glDepthMask(GL_TRUE);
}

// Works in two walks over the same groups: the first packs all instances into one buffer, the
// second draws each group from its stretch of it. `first` counts the instances already drawn, so
// both walks must go in the same order, which the sorted map gives.
void RenderSystem::drawInstanced(const std::vector<ObjectDraw>& list, const Camera& cam) {
    Gpu& g = *gpu_;
    // Objects sharing a mesh and a surface go in one instanced draw.
    using Surface = std::tuple<Mesh*, Texture*, bool, float, float, float>;
    std::map<Surface, std::vector<const ObjectDraw*>> groups;
    const float reach = RenderQuality::table().drawDistance;
    const Vec3 eye = cam.transform().position();
    for (const ObjectDraw& d : list) {
        if (!cam.seesLayer(d.layer) || !withinReach(d, eye, reach)) continue;
        const Material& m = d.r->material;
        // An untextured material borrows the shared white texture, so the shader has something to
        // sample in each draw.
        Texture* tex = m.texture ? m.texture.get() : Texture::white().get();
        // The colour is left out of the key because it travels with each instance: crates of one
        // mesh in ten colours still make one draw.
        groups[{d.r->mesh.get(), tex, m.unlit, m.tiling.x, m.tiling.y, m.rim}].push_back(&d);
    }
    if (groups.empty()) return;
    constexpr int kFloats = 29; // model 16, colour 4, normal matrix 9
    g.instances.clear();
    for (auto& [surface, draws] : groups)
        for (const ObjectDraw* d : draws) {
            const float* mm = &d->model[0][0];
            g.instances.insert(g.instances.end(), mm, mm + 16);
            const Color& c = d->r->material.color;
            g.instances.insert(g.instances.end(), {c.r, c.g, c.b, c.a});
            // The inverse transpose keeps normals at right angles to a surface scaled unevenly;
            // the plain matrix would tilt them. A scale of 4 along y multiplies a normal's y by a
            // quarter.
            const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(d->model)));
            const float* nn = &nm[0][0];
            g.instances.insert(g.instances.end(), nn, nn + 9);
        }
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.instances.size() * sizeof(float)),
                 g.instances.data(), GL_STREAM_DRAW);
    size_t first = 0;
    for (auto& [surface, draws] : groups) {
        auto [mesh, tex, unlit, tx, ty, rimAmount] = surface;
        glUniform2f(g.uTiling, tx, ty);
        glUniform1f(g.uRim, rimAmount);
        glUniform1f(g.uUnlit, unlit ? 1.0f : 0.0f);
        gl::bindTexture(*tex, true);
        gl::bindMesh(*mesh);
        // glVertexAttribPointer records the buffer bound at that moment, so the instance buffer is
        // bound again after the mesh in case bindMesh bound another.
        glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
        const GLsizei stride = kFloats * sizeof(float);
        // Attributes 3 to 10: four columns of the model matrix, the colour, then three columns of
        // the normal matrix, which adds up to the 29 floats.
        const int sizes[8] = {4, 4, 4, 4, 4, 3, 3, 3};
        // An instance takes 116 bytes, so a group that follows 10 instances starts at byte 1160.
        size_t offset = first * stride;
        for (GLuint i = 0; i < 8; ++i) {
            glEnableVertexAttribArray(3 + i);
            glVertexAttribPointer(3 + i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
            // Steps once an instance and not once a vertex.
            glVertexAttribDivisor(3 + i, 1);
            offset += sizes[i] * sizeof(float);
        }
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh->indices.size()), GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(draws.size()));
        ++stats_.drawCalls;
        stats_.triangles += static_cast<long long>(mesh->indices.size() / 3) * draws.size();
        first += draws.size();
    }
}

// Renders the sun's depth map and gives back the matrix that goes with it. False means there is no
// map to use; true can also mean a map that was only cleared, which shades nothing.
bool RenderSystem::drawShadowMap(const std::vector<ShadowCaster>& casters, const Camera& cam, const Vec3& lightDir,
                                 Mat4& lightViewProj) {
    Gpu& g = *gpu_;
    if (g.shadowFailed || casters.empty()) return false;
    const QualityTable& q = RenderQuality::table();
    const int size = q.shadowMapSize;
    const float reach = q.shadowReach;
    forgetIfResized(g.shadowSize, size, g.shadowTex, g.shadowFbo);
    if (!g.shadowFbo && !makeDepthTarget(size, size, g.shadowTex, g.shadowFbo)) {
        Log::warning("No shadow map on this device: the world is drawn without shadows");
        g.shadowFailed = true;
        return false;
    }
    // The square of ground it covers lies ahead of the camera, where the player looks.
    const Vec3 eye = cam.transform().position();
    // Flattened to the ground, so looking up or down does not move the square. Looking straight
    // down leaves no direction and the square is centred on the camera. At high, with a reach of
    // 45, the centre lies 22.5 metres ahead.
    Vec3 ahead = cam.transform().forward();
    ahead.y = 0;
    const Vec3 centre = eye + (glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : Vec3(0)) * (reach * 0.5f);
    // lookAt fails when its up vector runs along the line of sight, so a nearly vertical sun uses
    // another axis.
    const Vec3 up = std::abs(lightDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // The eye stands 120 metres back towards the sun. With the planes of 1 and 300 below, the map
    // holds casters up to 119 metres before the centre and surfaces up to 180 metres past it.
    Mat4 view = glm::lookAt(centre - lightDir * 120.0f, centre, up);
    // Moved in whole texels only, so shadow edges stand still while the player walks.
    const float texel = 2 * reach / static_cast<float>(size);
    // Where the world's origin falls in the light's view. Shifting the view until this sits on a
    // whole texel ties the grid to the world and not to the camera. At high a texel is 90 / 2048,
    // about 0.044 metres, so the picture shifts by less than that.
    const Vec4 o = view * Vec4(0, 0, 0, 1);
    view = glm::translate(Mat4(1), Vec3(std::floor(o.x / texel) * texel - o.x, std::floor(o.y / texel) * texel - o.y, 0)) *
           view;
    lightViewProj = glm::ortho(-reach, reach, -reach, reach, 1.0f, 300.0f) * view;
    // Only what stands over the map's square can cast into it.
    std::vector<ShadowCaster> over;
    for (const ShadowCaster& c : casters) {
        const Vec4 at = view * Vec4(Vec3((*c.model)[3]), 1);
        // Tested sideways only, with the radius added so an object that merely overlaps the edge
        // still counts. How far along the light it stands is not looked at.
        if (std::abs(at.x) < reach + c.radius && std::abs(at.y) < reach + c.radius) over.push_back(c);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
    glViewport(0, 0, size, size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Pushes the stored depth slightly away from the light, so a surface does not shade itself in
    // stripes. It takes effect in drawDepth, which switches the offset on and off.
    glPolygonOffset(1.5f, 3.0f);
    // drawDepth counts the pass itself, so a pass that only clears is counted here.
    if (!over.empty()) drawDepth(over, lightViewProj);
    else ++stats_.shadowPasses;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// Uploads the baked maps when their version changes or no texture exists yet, and otherwise only
// binds them. When the tier has no occlusion, or the map is absent or empty, uAoOn is 0 and
// nothing is bound.
void RenderSystem::setOcclusion() {
    Gpu& g = *gpu_;
    AmbientOcclusion* ao = RenderQuality::table().occlusion ? AmbientOcclusion::current() : nullptr;
    const OcclusionMap* m = ao ? &ao->map() : nullptr;
    const bool on = m && !m->empty();
    if (on && (m->version != g.aoVersion || !g.aoLight)) {
        // Single-channel maps: the darkening filtered, the heights read as they are.
        auto upload = [&](GLuint& tex, const std::vector<uint8_t>& data, GLint filter) {
            if (!tex) glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D, tex);
            // Rows are packed byte by byte; under GL's default alignment of 4 a row of 130 texels
            // would be read as 132 and the picture would slant.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, m->width, m->depth, 0, GL_RED, GL_UNSIGNED_BYTE, data.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        };
        glActiveTexture(GL_TEXTURE3);
        upload(g.aoLight, m->occlusion, GL_LINEAR);
        glActiveTexture(GL_TEXTURE4);
        upload(g.aoTop, m->height, GL_NEAREST);
        g.aoVersion = m->version;
    }
    glUniform1f(g.uAoOn, on ? 1.0f : 0.0f);
    glUniform1i(g.uAoLight, 3);
    glUniform1i(g.uAoTop, 4);
    if (on) {
        // The area's corner and one over its size in world units: 256 texels of 0.5 make 1/128, so
        // a point 32 units from the corner comes to 0.25 across the map.
        glUniform4f(g.uAoArea, m->origin.x, m->origin.y, 1 / (m->texel * float(m->width)),
                    1 / (m->texel * float(m->depth)));
        glUniform2f(g.uAoHeight, m->baseHeight, m->heightStep);
    }
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, on ? g.aoLight : 0);
    glActiveTexture(GL_TEXTURE4);
    glBindTexture(GL_TEXTURE_2D, on ? g.aoTop : 0);
    glActiveTexture(GL_TEXTURE0);
}

// Draws casters, then the skinned figures, into whatever depth target the caller has bound, with
// its viewport, clear and offset amounts already set. Leaves the depth program current and the
// instance buffer overwritten.
void RenderSystem::drawDepth(const std::vector<ShadowCaster>& casters, const Mat4& viewProj) {
    Gpu& g = *gpu_;
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glUseProgram(g.depth);
    glUniformMatrix4fv(g.uLightViewProj, 1, GL_FALSE, &viewProj[0][0]);
    ++stats_.shadowPasses;
    // Every caster of one mesh in one instanced draw.
    std::map<const Mesh*, std::vector<const Mat4*>> byMesh;
    for (const ShadowCaster& c : casters)
        byMesh[c.mesh].push_back(c.model);
    g.instances.clear();
    for (auto& [mesh, models] : byMesh)
        for (const Mat4* m : models) {
            const float* mm = &(*m)[0][0];
            g.instances.insert(g.instances.end(), mm, mm + 16);
        }
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.instances.size() * sizeof(float)), g.instances.data(),
                 GL_STREAM_DRAW);
    size_t first = 0;
    // The meshes are the ones drawInstanced draws, which sets up attributes 3 to 10 with a
    // 116-byte stride. Here an instance is only a 64-byte matrix, so 3 to 6 are pointed anew and
    // the rest switched off; left on, they could read past the end of this smaller buffer.
    for (auto& [mesh, models] : byMesh) {
        gl::bindMesh(const_cast<Mesh&>(*mesh));
        glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
        const GLsizei stride = 16 * sizeof(float);
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(3 + i);
            // The third column (i = 2) of a group that follows 10 matrices starts at float 168,
            // byte 672.
            glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>((first * 16 + i * 4) * sizeof(float)));
            glVertexAttribDivisor(3 + i, 1);
        }
        // The colour and normal columns of the lit draws are not fed here.
        for (GLuint i = 7; i <= 10; ++i)
            glDisableVertexAttribArray(i);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh->indices.size()), GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(models.size()));
        const long long triangles = static_cast<long long>(mesh->indices.size() / 3) * models.size();
        ++stats_.drawCalls;
        // Shadow draws count in the frame's totals as well, so the shadow figures are a part of
        // them and not an addition.
        ++stats_.shadowDrawCalls;
        stats_.triangles += triangles;
        stats_.shadowTriangles += triangles;
        first += models.size();
    }
    skinned::drawDepth(viewProj, stats_);
    // Off again, or the lit world would be drawn with the offset too.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Renders the lamps' maps side by side and returns how many were made; entry i of viewProj belongs
// to tile i and lamp i. Returns 0, leaving the matrices alone, when the tier has no lamp maps or
// there is no lamp or caster.
int RenderSystem::drawLampShadows(const std::vector<ShadowCaster>& casters, const std::vector<PointLightPick>& lamps,
                                  Mat4* viewProj) {
    Gpu& g = *gpu_;
    const QualityTable& q = RenderQuality::table();
    const int maps = std::min(kLampShadows, q.lampShadows);
    if (g.lampFailed || lamps.empty() || casters.empty() || maps <= 0) return 0;
    const int tile = q.lampTileSize;
    forgetIfResized(g.lampTile, tile, g.lampTex, g.lampFbo);
    // Made wide enough for two tiles whatever the tier, so medium, with one lamp, fills only the
    // left 512 of its 1024 texels.
    if (!g.lampFbo && !makeDepthTarget(tile * kLampShadows, tile, g.lampTex, g.lampFbo)) {
        Log::warning("No lamp shadow maps on this device: lamps light without shadows");
        g.lampFailed = true;
        return 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, g.lampFbo);
    glDepthMask(GL_TRUE);
    // glClear ignores the viewport but obeys the scissor; without it, clearing the second tile
    // would wipe the first.
    glEnable(GL_SCISSOR_TEST);
    glPolygonOffset(2.0f, 4.0f);
    int drawn = 0;
    std::vector<ShadowCaster> near;
    for (const PointLightPick& lamp : lamps) {
        if (drawn == maps) break;
        viewProj[drawn] = lampShadowViewProj(lamp.position, lamp.light->range);
        // Only what the lamp can reach casts into its map.
        near.clear();
        for (const ShadowCaster& c : casters)
            if (glm::distance(Vec3((*c.model)[3]), lamp.position) < lamp.light->range + c.radius) near.push_back(c);
        // At high the second lamp's tile starts at x = 1024.
        glViewport(drawn * tile, 0, tile, tile);
        glScissor(drawn * tile, 0, tile, tile);
        glClear(GL_DEPTH_BUFFER_BIT);
        if (!near.empty()) drawDepth(near, viewProj[drawn]);
        else ++stats_.shadowPasses;
        ++drawn;
    }
    // Left on, it would limit the cameras' clears to the last tile's rectangle.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return drawn;
}

// Runs after the world has reached the screen, at the screen's own size whatever the render scale.
// With no painter set nothing is drawn.
void RenderSystem::drawInterface(int width, int height) {
    if (ScreenPainter painter = screenPainter()) gpu_->screen.draw(painter, width, height, stats_);
}

// Reads the bound framebuffer into tightly packed RGBA, top row first. Returns false without
// touching the outputs when there is no window or device. Has to run before the swap, as render
// does.
bool RenderSystem::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!Window::current() || !gpu_) return false;
    width = Screen::width();
    height = Screen::height();
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // GL gives the bottom row first, so the rows are turned over: with a height of 600, row 0
    // comes from raw row 599.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[y * row], &raw[(height - 1 - y) * row], row);
    // Blending leaves its own values in the alpha channel; forced opaque so the saved picture does
    // not show holes.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

bool RenderSystem::writeScreenshot(const std::string& file) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!readPixels(rgba, w, h)) {
        Log::warning("No screenshot without a window: {}", file);
        return false;
    }
    return writePng(rgba, w, h, file);
}

// Expects w * h * 4 bytes with no padding between rows. The surface only borrows them and is freed
// before returning, so the caller's buffer need not outlive the call.
bool RenderSystem::writePng(const std::vector<uint8_t>& rgba, int w, int h, const std::string& file) {
    // SDL takes the pixels without copying and never writes them.
    auto* pixels = const_cast<uint8_t*>(rgba.data());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    // A surface that could not be made counts as a failed write and takes the same warning as a
    // failed save.
    const bool ok = s && IMG_SavePNG(s, file.c_str()) == 0;
    if (s) SDL_FreeSurface(s);
    if (ok)
        Log::info("Screenshot written: {}", file);
    else
        Log::warning("Screenshot not written: {}: {}", file, IMG_GetError());
    return ok;
}

GSA_REGISTER_SYSTEM(RenderSystem, 1000);

} // namespace engine
