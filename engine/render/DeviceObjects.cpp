/*
 * Creates OpenGL textures and vertex arrays when a bind call first needs them, and keeps their
 * names in the Texture or Mesh itself, where zero means nothing is on the device. Two sets
 * remember which objects hold such names; a release deletes the names, zeroes them and leaves the
 * set, so the next bind uploads afresh. The same release functions are hooked into Texture and
 * Mesh from attachDeviceObjects until releaseDeviceObjects. Binding and releasing issue GL calls,
 * so the context must still be current for both.
 */
#include "engine/render/DeviceObjects.h"

#include "engine/image/Texture.h"
#include "engine/render/GL.h"
#include "engine/render/Mesh.h"

#include <set>
#include <vector>

namespace engine::gl {

namespace {

// Everything uploaded into the current context, to forget when it goes.
std::set<Texture*> g_textures;
std::set<Mesh*> g_meshes;

// Erasing the pointer keeps releaseDeviceObjects from reaching a texture that has already gone.
void releaseTexture(Texture& t) {
    if (t.deviceId) glDeleteTextures(1, &t.deviceId);
    t.deviceId = 0;
    t.deviceVersion = 0; // a new context must receive the pixels again
    g_textures.erase(&t);
}

void releaseMesh(Mesh& m) {
    if (m.deviceVao) glDeleteVertexArrays(1, &m.deviceVao);
    if (m.deviceVbo) glDeleteBuffers(1, &m.deviceVbo);
    if (m.deviceIbo) glDeleteBuffers(1, &m.deviceIbo);
    m.deviceVao = m.deviceVbo = m.deviceIbo = 0;
    g_meshes.erase(&m);
}

} // namespace

unsigned bindTexture(Texture& t, bool repeat) {
    if (!t.deviceId) {
        glGenTextures(1, &t.deviceId);
        g_textures.insert(&t);
    }
    glBindTexture(GL_TEXTURE_2D, t.deviceId);
    // An unchanged texture skips the upload and costs only the bind and the wrap settings.
    if (t.deviceVersion != t.version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.pixels().data());
        if (repeat) {
            // Surfaces tiled across the world shimmer into patterns in the distance without
            // smaller copies of themselves.
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        } else {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        t.deviceVersion = t.version();
    }
    // Wrap mode belongs to the texture object, so it is set on each bind: the last caller may have
    // asked for the other one.
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t.deviceId;
}

// Uploads once: while deviceVao is set, later edits to the mesh's arrays do not reach the device.
// Both paths leave the vertex array bound.
void bindMesh(Mesh& m) {
    if (!m.deviceVao) {
        std::vector<float> data;
        data.reserve(m.positions.size() * 8);
        for (size_t i = 0; i < m.positions.size(); ++i) {
            // Missing normals point up and missing coordinates are zero, so each vertex fills
            // exactly eight floats.
            const Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0);
            const Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2(0);
            data.insert(data.end(),
                        {m.positions[i].x, m.positions[i].y, m.positions[i].z, n.x, n.y, n.z, uv.x, uv.y});
        }
        glGenVertexArrays(1, &m.deviceVao);
        glBindVertexArray(m.deviceVao);
        glGenBuffers(1, &m.deviceVbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.deviceVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        glGenBuffers(1, &m.deviceIbo);
        // The vertex array records this binding, so it has to be bound before the index buffer.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.deviceIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
                     m.indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        // Offsets within the 32-byte vertex: position at 0, normal at 12, texture coordinates at
        // 24.
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        g_meshes.insert(&m);
        return;
    }
    glBindVertexArray(m.deviceVao);
}

void attachDeviceObjects() {
    Texture::releaseDevice = releaseTexture;
    Mesh::releaseDevice = releaseMesh;
}

void releaseDeviceObjects() {
    // Walks a copy, because each release erases from the set and would invalidate the iterator.
    for (Texture* t : std::vector<Texture*>(g_textures.begin(), g_textures.end()))
        releaseTexture(*t);
    for (Mesh* m : std::vector<Mesh*>(g_meshes.begin(), g_meshes.end()))
        releaseMesh(*m);
    Texture::releaseDevice = nullptr;
    Mesh::releaseDevice = nullptr;
}

} // namespace engine::gl
