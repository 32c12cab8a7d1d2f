/*
 * Draws skinned bodies from one uniform buffer of bone matrices, refilled for each frame.
 * beginFrame has to run first: it drops device models that nobody holds, snapshots the renderers
 * into a shared list of bodies and uploads their matrices. drawLit and drawDepth then walk that
 * list, culling by bounding sphere and binding one body's slice of the buffer per draw. When they
 * drew something, they leave slice zero bound and uSkinned cleared, so that unskinned draws can
 * follow with the same program. The list, the buffer and the device models live in one static
 * state, which forgetDevice empties.
 */
#include "engine/render/SkinnedDraw.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/image/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <map>
#include <memory>

namespace engine::skinned {

namespace {

// Has to match the shader's Bones block: 64 matrices of 64 bytes, 4096 bytes in all. A smaller
// range bound behind the block would leave draws undefined.
constexpr GLsizeiptr kBlock = static_cast<GLsizeiptr>(kMaxBones * sizeof(Mat4));

// A model on the device: one vertex buffer, every level's indices in one index buffer.
struct DeviceModel {
    // Weak, so the device copy does not keep the model alive; beginFrame frees the copy once this
    // has expired.
    std::weak_ptr<const ModelData> model;
    GLuint vao = 0, vbo = 0, ibo = 0, texture = 0;
    std::vector<std::pair<size_t, size_t>> lods; // first index (bytes), index count
    GLenum indexType = GL_UNSIGNED_SHORT;
};

// One renderer as beginFrame found it. The raw pointers serve for this frame's draws; std::map
// keeps its elements in place, so adding later models does not move `device`.
struct Body {
    SkinnedMeshRenderer* renderer;
    DeviceModel* device;
    Mat4 model;
    Vec3 centre;
    float radius;
    int lod;
    GLintptr bones; // offset of its block in the frame's buffer
    int layer;
    bool castsShadow;
};

struct State {
    std::map<const ModelData*, DeviceModel> models;
    GLuint bonesBuffer = 0, white = 0;
    GLsizeiptr bufferSize = 0, stride = kBlock;
    GLuint litProgram = 0, depthProgram = 0;
    GLint litSkinned = -1, depthSkinned = -1, litTiling = -1, litRim = -1, litUnlit = -1;
    std::vector<Body> bodies;
    std::vector<uint8_t> upload;
};

State& state() {
    static State s;
    return s;
}

void release(DeviceModel& d) {
    glDeleteVertexArrays(1, &d.vao);
    glDeleteBuffers(1, &d.vbo);
    glDeleteBuffers(1, &d.ibo);
    if (d.texture) glDeleteTextures(1, &d.texture);
}

// The minifying filter follows `mipmaps`, because a texture without its smaller levels is
// incomplete under a mipmap filter and would not sample properly.
GLuint uploadTexture(int w, int h, const uint8_t* rgba, bool mipmaps) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

DeviceModel& deviceModel(const ModelRef& m) {
    State& s = state();
    auto [it, added] = s.models.try_emplace(m.get());
    DeviceModel& d = it->second;
    // The key is a bare address, which a new model may get after an old one was freed. Comparing
    // the locked weak pointer tells the two apart; on a mismatch the old buffers are released and
    // built anew.
    if (!added && d.model.lock() == m) return d;
    if (!added) release(d);
    d = DeviceModel{};
    d.model = m;
    glGenVertexArrays(1, &d.vao);
    glBindVertexArray(d.vao);
    glGenBuffers(1, &d.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->vertices.size() * sizeof(SkinVertex)),
                 m->vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(SkinVertex);
    auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(SkinVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(SkinVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(SkinVertex, uv)));
    // Joints stay unnormalised, so byte 7 reaches the shader as 7.0 and indexes bone 7. Weights
    // and colours are normalised, so byte 255 arrives as 1.0. Locations 3 to 10 stay disabled here
    // for setModelAttributes.
    glEnableVertexAttribArray(11);
    glVertexAttribPointer(11, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, at(offsetof(SkinVertex, joints)));
    glEnableVertexAttribArray(12);
    glVertexAttribPointer(12, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(SkinVertex, weights)));
    glEnableVertexAttribArray(13);
    glVertexAttribPointer(13, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(SkinVertex, color)));
    // Every level's indices, short when the vertices allow.
    const bool shortIndices = m->vertices.size() <= 65536;
    d.indexType = shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    std::vector<uint8_t> indices;
    for (const ModelLod& l : m->lods) {
        // Records where the level starts before its indices are appended: after a first level of
        // 300 short indices, the second starts at byte 600.
        d.lods.push_back({indices.size(), l.indices.size()});
        for (uint32_t i : l.indices) {
            const size_t bytes = shortIndices ? 2 : 4;
            const auto* p = reinterpret_cast<const uint8_t*>(&i);
            indices.insert(indices.end(), p, p + bytes); // little-endian: the low bytes first
        }
    }
    glGenBuffers(1, &d.ibo);
    // The index buffer binding is part of the vertex array's state, so it has to be made while
    // `vao` is bound; drawBody then binds the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size()), indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    if (!m->picture.empty()) {
        Texture picture(1, 1);
        if (picture.loadImage(m->picture))
            d.texture = uploadTexture(picture.width(), picture.height(), picture.pixels().data(), true);
    }
    return d;
}

// A sphere against the six planes of a view and projection.
bool inView(const Mat4& viewProj, const Vec3& centre, float radius) {
    // The rows of the matrix, added to and subtracted from the last, give planes facing inwards.
    // With radius 2, a centre 3 units outside a plane gives -3 < -2 and is culled; one 1 unit
    // outside stays. The test is conservative: a sphere near a corner may pass without being
    // visible.
    const glm::mat4 t = glm::transpose(viewProj);
    const Vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (const Vec4& p : planes) {
        const float len = glm::length(Vec3(p));
        if (len > 0 && (glm::dot(Vec3(p), centre) + p.w) / len < -radius) return false;
    }
    return true;
}

// Ties the program's block to binding point 0, the one each glBindBufferRange here uses. A program
// without the block is left alone.
void bindBlock(GLuint program) {
    const GLuint index = glGetUniformBlockIndex(program, "Bones");
    if (index != GL_INVALID_INDEX) glUniformBlockBinding(program, index, 0);
}

// Works because the model's vertex array leaves locations 3 to 10 disabled: a disabled attribute
// takes the current constant value for each vertex.
void setModelAttributes(const Mat4& model, const Color& color) {
    // The per-object inputs that instanced draws stream, held constant for one body.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttrib4f(3 + c, model[c][0], model[c][1], model[c][2], model[c][3]);
    glVertexAttrib4f(7, color.r, color.g, color.b, color.a);
    // The inverse transpose keeps normals perpendicular to their surface when the model is scaled
    // unevenly.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttrib3f(8 + c, nm[c][0], nm[c][1], nm[c][2]);
}

void drawBody(const Body& b, RenderSystem::FrameStats& stats, bool shadow) {
    State& s = state();
    glBindBufferRange(GL_UNIFORM_BUFFER, 0, s.bonesBuffer, b.bones, kBlock);
    glBindVertexArray(b.device->vao);
    const auto [first, count] = b.device->lods[static_cast<size_t>(b.lod)];
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), b.device->indexType, reinterpret_cast<void*>(first));
    ++stats.drawCalls;
    stats.triangles += static_cast<long long>(count / 3);
    if (shadow) {
        ++stats.shadowDrawCalls;
        stats.shadowTriangles += static_cast<long long>(count / 3);
    }
}

// Unskinned draws share the program, and its Bones block still needs a full range behind it, so
// block zero goes back before the flag is cleared.
void endDraws(GLint skinnedUniform) {
    State& s = state();
    glBindVertexArray(0);
    glBindBufferRange(GL_UNIFORM_BUFFER, 0, s.bonesBuffer, 0, kBlock);
    glUniform1f(skinnedUniform, 0);
}

} // namespace

// Level 0 is the fallback, and its own distance is not read. Later matches replace earlier ones,
// so levels should be in rising distance: with 15 and 40 for levels 1 and 2, a distance of 20
// gives 1 and 40 gives 2.
int lodFor(const ModelData& model, float distance) {
    int lod = 0;
    for (size_t i = 1; i < model.lods.size(); ++i)
        if (distance >= model.lods[i].distance) lod = static_cast<int>(i);
    return lod;
}

void beginFrame(unsigned litProgram, unsigned depthProgram, const Vec3& eye, const Camera& first) {
    State& s = state();
    // Locations and block bindings belong to a program, so they are looked up again just when one
    // changes. A zero depth program is accepted and skipped.
    if (litProgram != s.litProgram || depthProgram != s.depthProgram) {
        s.litProgram = litProgram;
        s.depthProgram = depthProgram;
        bindBlock(litProgram);
        s.litSkinned = glGetUniformLocation(litProgram, "uSkinned");
        s.litTiling = glGetUniformLocation(litProgram, "uTiling");
        s.litRim = glGetUniformLocation(litProgram, "uRim");
        s.litUnlit = glGetUniformLocation(litProgram, "uUnlit");
        if (depthProgram) {
            bindBlock(depthProgram);
            s.depthSkinned = glGetUniformLocation(depthProgram, "uSkinned");
        }
        GLint align = 256;
        glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &align);
        // Rounds the block up to a multiple of the device's offset alignment, as glBindBufferRange
        // requires: 4096 bytes at alignment 256 stay 4096. The lower bound of 1 avoids dividing by
        // zero.
        s.stride = (kBlock + align - 1) / std::max<GLint>(align, 1) * std::max<GLint>(align, 1);
    }
    if (!s.white) {
        const uint8_t white[4] = {255, 255, 255, 255};
        s.white = uploadTexture(1, 1, white, false);
    }
    // Models no body holds any more leave the device.
    for (auto it = s.models.begin(); it != s.models.end();)
        if (it->second.model.expired()) {
            release(it->second);
            it = s.models.erase(it);
        } else {
            ++it;
        }
    // Last frame's bodies may point at device models erased just above, so the list is emptied
    // before anything reads it.
    s.bodies.clear();
    renderRegistry().compact();
    for (SkinnedMeshRenderer* r : renderRegistry().skinned.items()) {
        if (!r || r->isDestroyed()) continue;
        const ModelRef& m = r->modelData();
        if (!m || m->lods.empty()) continue;
        const int layer = r->gameObject().layer();
        // Shadows fall from what the first camera sees, as for the other casters.
        Body b{r, &deviceModel(m), r->transform().localToWorldMatrix(), {}, 0, 0, 0, layer,
               r->castShadows && first.seesLayer(layer)};
        // A body bends and reaches beyond its bind pose: a sphere round its bounds with room to spare.
        const Vec3 mid = (m->boundsMin + m->boundsMax) * 0.5f;
        b.centre = Vec3(b.model * Vec4(mid, 1));
        const float scale = std::max({glm::length(Vec3(b.model[0])), glm::length(Vec3(b.model[1])),
                                      glm::length(Vec3(b.model[2]))});
        // Half the diagonal plus half a unit, times the largest axis scale: a diagonal of 2 at
        // scale 2 gives (1 + 0.5) * 2 = 3.
        b.radius = (glm::length(m->boundsMax - m->boundsMin) * 0.5f + 0.5f) * scale;
        // Measured from the object's origin, not from the centre of the culling sphere.
        b.lod = lodFor(*m, glm::distance(Vec3(b.model[3]), eye));
        r->lastLod = b.lod;
        b.bones = static_cast<GLintptr>(s.bodies.size()) * s.stride;
        s.bodies.push_back(b);
    }
    // The frame's bones, one block a body after one left for the unskinned draws.
    const GLsizeiptr needed = static_cast<GLsizeiptr>(s.bodies.size() + 1) * s.stride;
    s.upload.assign(static_cast<size_t>(needed), 0);
    for (Body& b : s.bodies) {
        // Moves each body past block zero: the third one, first placed at 2 * stride, ends at 3 *
        // stride.
        b.bones += s.stride;
        const auto& skin = b.renderer->skin;
        // Capping the count keeps a large skeleton from writing into the next body's block. Bones
        // that `skin` does not cover get the identity and so stay in the bind pose.
        const size_t bones = std::min(b.renderer->modelData()->skeleton.bones.size(), kMaxBones);
        auto* out = reinterpret_cast<Mat4*>(s.upload.data() + b.bones);
        for (size_t i = 0; i < bones; ++i)
            out[i] = i < skin.size() ? skin[i] : Mat4(1);
        // The block was filled with zeros, which would collapse the vertices of a model without
        // bones; the identity keeps those bound to joint 0 in place.
        if (bones == 0) out[0] = Mat4(1);
    }
    if (!s.bonesBuffer) glGenBuffers(1, &s.bonesBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, s.bonesBuffer);
    // Doubling leaves room to grow: 3 blocks needed allocate 6, and storage is not made again
    // until a frame needs more than 6.
    if (needed > s.bufferSize) {
        s.bufferSize = needed * 2;
        glBufferData(GL_UNIFORM_BUFFER, s.bufferSize, nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_UNIFORM_BUFFER, 0, needed, s.upload.data());
    glBindBufferRange(GL_UNIFORM_BUFFER, 0, s.bonesBuffer, 0, kBlock);
}

void drawLit(const Camera& cam, const Mat4& viewProj, RenderSystem::FrameStats& stats) {
    State& s = state();
    bool any = false;
    for (const Body& b : s.bodies) {
        if (!cam.seesLayer(b.layer) || !inView(viewProj, b.centre, b.radius)) continue;
        // The shared uniforms are set at the first visible body, so a camera that sees none
        // changes no state.
        if (!any) {
            glUniform1f(s.litSkinned, 1);
            glUniform2f(s.litTiling, 1, 1);
            glUniform1f(s.litUnlit, 0);
            glActiveTexture(GL_TEXTURE0);
            any = true;
        }
        glUniform1f(s.litRim, b.renderer->rim);
        // The shader still samples a texture when the model has no picture; white leaves its
        // colours as they are.
        glBindTexture(GL_TEXTURE_2D, b.device->texture ? b.device->texture : s.white);
        setModelAttributes(b.model, b.renderer->color);
        drawBody(b, stats, false);
    }
    if (any) endDraws(s.litSkinned);
}

void drawDepth(const Mat4& viewProj, RenderSystem::FrameStats& stats) {
    State& s = state();
    bool any = false;
    for (const Body& b : s.bodies) {
        if (!b.castsShadow || !inView(viewProj, b.centre, b.radius)) continue;
        if (!any) glUniform1f(s.depthSkinned, 1);
        any = true;
        setModelAttributes(b.model, b.renderer->color);
        drawBody(b, stats, true);
    }
    if (any) endDraws(s.depthSkinned);
}

// The deletions are GL calls, so a context has to be current. Zeroing the program names makes
// beginFrame look up locations and bindings again, even if new programs get the same numbers.
void forgetDevice() {
    State& s = state();
    for (auto& [m, d] : s.models)
        release(d);
    s.models.clear();
    if (s.bonesBuffer) glDeleteBuffers(1, &s.bonesBuffer);
    if (s.white) glDeleteTextures(1, &s.white);
    s.bonesBuffer = s.white = 0;
    s.bufferSize = 0;
    s.litProgram = s.depthProgram = 0;
    s.bodies.clear();
}

} // namespace engine::skinned
