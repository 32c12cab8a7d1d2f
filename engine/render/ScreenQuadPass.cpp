/*
 * Draws textured, coloured screen quads over the frame in the order a painter callback hands them
 * over. draw() sets the GL state and runs the painter, whose add() calls turn each quad into six
 * vertices on the CPU. Vertices pile up in one batch until the texture or clip rectangle changes,
 * or the painter ends; flush() then uploads and draws them. The batch, texture, clip and stats
 * pointer are shared between these calls, so add() belongs inside draw(), after init() has
 * succeeded.
 */
#include "engine/render/ScreenQuadPass.h"

#include "engine/image/Texture.h"
#include "engine/render/DeviceObjects.h"
#include "engine/render/GL.h"
#include "engine/render/Shader.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Positions arrive already moved to screen space by add(), so quads with different matrices can
// share one draw call.
const char* const kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aFill;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vFill;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vFill = aFill;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// Fill: method (-1 none, 0 horizontal, 1 vertical, 4 radial), amount, origin, clockwise.
const char* const kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vFill;
uniform sampler2D uTex;
out vec4 fragColor;
const float PI = 3.14159265;
void main() {
    float m = vFill.x;
    float amount = vFill.y;
    if (m > -0.5 && amount < 1.0) {
        if (amount <= 0.0) discard;
        if (m < 0.5) {
            if (vFill.z < 0.5 ? vLocal.x > amount : vLocal.x < 1.0 - amount) discard;
        } else if (m < 1.5) {
            if (vFill.z < 0.5 ? vLocal.y > amount : vLocal.y < 1.0 - amount) discard;
        } else {
            vec2 d = vLocal - vec2(0.5);
            float a = atan(d.x, d.y); // clockwise from the top
            float start = vFill.z < 0.5 ? PI : vFill.z < 1.5 ? 0.5 * PI : vFill.z < 2.5 ? 0.0 : 1.5 * PI;
            float rel = vFill.w > 0.5 ? a - start : start - a;
            rel = mod(rel + 4.0 * PI, 2.0 * PI);
            if (rel > amount * 2.0 * PI) discard;
        }
    }
    fragColor = vColor * texture(uTex, vUv);
}
)";

// A clip rectangle this large is no clip; one reaching beyond a tenth of it is treated as none.
constexpr float kNoClip = 1e9f;

} // namespace

bool ScreenQuadPass::init() {
    program_ = gl::buildProgram("interface", kVertex, kFragment);
    if (!program_) return false;
    uProj_ = glGetUniformLocation(program_, "uProj");
    uTex_ = glGetUniformLocation(program_, "uTex");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The attributes must match Vertex float for float: 2+2+4+2+4 = 14 floats, at byte offsets 0,
    // 8, 16, 32 and 40.
    const GLsizei stride = sizeof(Vertex);
    const int sizes[5] = {2, 2, 4, 2, 4};
    size_t offset = 0;
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += sizes[i] * sizeof(float);
    }
    return true;
}

void ScreenQuadPass::release() {
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    program_ = vao_ = vbo_ = 0;
}

void ScreenQuadPass::draw(ScreenPainter painter, int width, int height, RenderSystem::FrameStats& stats) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it adds up as coverage: 0.5 over an opaque 1 gives 0.5 +
    // 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    const Mat4 proj = glm::ortho(0.0f, float(width), 0.0f, float(height), -1.0f, 1.0f);
    glUniformMatrix4fv(uProj_, 1, GL_FALSE, &proj[0][0]);
    glUniform1i(uTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // The vertex array does not keep this binding, and the upload in flush() goes to whatever
    // buffer is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    current_ = nullptr;
    // Stands for the scissor test being off, so a first quad with this same clip changes no GL
    // state.
    clip_ = {-kNoClip, -kNoClip, kNoClip, kNoClip};
    stats_ = &stats;
    painter(*this);
    flush();
    stats_ = nullptr;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // Clearing the depth buffer obeys this mask, so leaving it off would stop later depth clears.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void ScreenQuadPass::add(const ScreenQuad& q) {
    setClip(q.clip);
    if (q.texture != current_) {
        // Must come before current_ changes: the waiting vertices belong to the old texture.
        flush();
        current_ = q.texture;
    }
    const Mat4& m = *q.toScreen;
    const Color& c = q.color;
    const Vec4& fill = q.fill;
    auto corner = [&](float lx, float ly, float u, float v) {
        const Vec4 p = m * Vec4(q.x + lx * q.width, q.y + ly * q.height, 0, 1);
        // The local corner runs from 0 to 1 across the quad whatever its size; the fragment shader
        // cuts partial fills by it, so a horizontal fill of 0.25 from origin 0 keeps the left
        // quarter.
        verts_.push_back({p.x, p.y, u, v, c.r, c.g, c.b, c.a, lx, ly, fill.x, fill.y, fill.z, fill.w});
    };
    // uv.y is the top row, uv.w the bottom.
    const Vec4& uv = q.uv;
    corner(0, 0, uv.x, uv.w);
    corner(1, 0, uv.z, uv.w);
    corner(1, 1, uv.z, uv.y);
    corner(0, 0, uv.x, uv.w);
    corner(1, 1, uv.z, uv.y);
    corner(0, 1, uv.x, uv.y);
}

void ScreenQuadPass::flush() {
    if (verts_.empty() || !current_) return;
    gl::bindTexture(*current_, false);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(Vertex)), verts_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size()));
    ++stats_->drawCalls;
    stats_->triangles += static_cast<long long>(verts_.size() / 3);
    verts_.clear();
}

void ScreenQuadPass::setClip(const Vec4& clip) {
    if (clip == clip_) return;
    // The waiting quads were added under the old clip, so they are drawn before the scissor
    // changes.
    flush();
    clip_ = clip;
    if (clip.x <= -kNoClip / 10 && clip.z >= kNoClip / 10) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
        // Rounds outwards to whole pixels and cuts at the window's lower edges: x from 10.4 to
        // 50.2 gives x0 = 10 and width 51 - 10 = 41. An inverted or off-screen clip ends at size
        // 0, since GL rejects negative sizes.
        const int x0 = std::max(0, int(std::floor(clip.x))), y0 = std::max(0, int(std::floor(clip.y)));
        glScissor(x0, y0, std::max(0, int(std::ceil(clip.z)) - x0), std::max(0, int(std::ceil(clip.w)) - y0));
    }
}

} // namespace engine
