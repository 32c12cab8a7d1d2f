#pragma once
// The renderer's last pass: the screen painter's quads over the world, blended, without depth, in
// the order given. Consecutive quads of one texture and clip go in one draw call.
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenQuads.h"

#include <vector>

namespace engine {

class ScreenQuadPass final : public ScreenQuads {
  public:
    // Makes the program and buffers in the current context; false when the program does not build.
    bool init();
    // Deletes them (the context goes, or was lost).
    void release();
    // Runs the painter over a screen of that size; what it drew is added to `stats`.
    void draw(ScreenPainter painter, int width, int height, RenderSystem::FrameStats& stats);

    void add(const ScreenQuad& quad) override;

  private:
    struct Vertex {
        float x, y, u, v, r, g, b, a, lx, ly, fm, fa, fo, fc;
    };
    void flush();
    void setClip(const Vec4& clip);

    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int uProj_ = -1, uTex_ = -1;
    std::vector<Vertex> verts_;
    // The batch being gathered: its texture and clip.
    Texture* current_ = nullptr;
    Vec4 clip_{0, 0, 0, 0};
    RenderSystem::FrameStats* stats_ = nullptr;
};

} // namespace engine
