#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/AmbientOcclusion.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Light.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedDraw.h"
#include "engine/ui/ButtonSkin.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/DriverAllocations.h"
#include "engine/window/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

namespace engine {

namespace {

// Skinned bodies (`uSkinned` set): four bone indices and weights a vertex, the bones in a block;
// the lit and the shadow programs both begin with it.
const char* kSkinning = R"(
layout(location = 11) in vec4 aJoints;
layout(location = 12) in vec4 aWeights;
layout(std140) uniform Bones { mat4 uBones[64]; };
uniform float uSkinned;
mat4 skinning() {
    return uBones[int(aJoints.x)] * aWeights.x + uBones[int(aJoints.y)] * aWeights.y +
           uBones[int(aJoints.z)] * aWeights.z + uBones[int(aJoints.w)] * aWeights.w;
}
)";

// Objects are drawn instanced: each instance brings its model matrix, normal matrix and colour.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 13) in vec4 aColor; // a skinned body's material colour a vertex
out float vTextured;
uniform mat4 uViewProj;
uniform highp vec3 uCamPos; // both stages read it: one precision for both
uniform vec2 uTiling;
uniform mat4 uShadowMatrix;
out vec4 vShadow;
out vec3 vNormal;
out vec2 vUv;
out float vDist;
out vec4 vColor;
out vec3 vWorld;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 local = vec4(aPos, 1.0);
    vec3 normal = aNormal;
    vColor = iColor;
    vTextured = 1.0;
    if (uSkinned > 0.5) {
        mat4 skin = skinning();
        local = skin * local;
        normal = mat3(skin) * normal;
        vColor = iColor * vec4(aColor.rgb, 1.0);
        vTextured = aColor.a; // the model's picture covers only the parts painted with it
    }
    vec4 w = model * local;
    vWorld = w.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * normal;
    vUv = aUv * uTiling;
    vDist = length(w.xyz - uCamPos);
    vShadow = uShadowMatrix * w;
    gl_Position = uViewProj * w;
}
)";

const char* kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in float vDist;
in vec4 vColor;
in vec3 vWorld;
in vec4 vShadow;
in float vTextured;
uniform sampler2D uTex;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowOn;
uniform highp vec3 uCamPos;
uniform float uRim;
uniform vec3 uRimColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uUnlit;
uniform vec4 uFog; // start, end, density, mode (0 off, 1 linear, 3 exponential squared)
uniform vec3 uFogColor;
uniform int uPointCount;
uniform vec4 uPointPos[8]; // position, range
uniform vec3 uPointColor[8];
uniform int uPointShadow[8]; // the lamp shadow map each point light casts into; -1: none
uniform highp sampler2DShadow uLampShadowMap; // the lamps' maps side by side
uniform mat4 uLampShadowMatrix[2];
uniform float uAoOn;
uniform sampler2D uAoLight; // baked corner darkening over the ground
uniform sampler2D uAoTop;   // the top of what stands there
uniform vec4 uAoArea;       // the maps' corner (x, z) and one over their extent (x, z)
uniform vec2 uAoHeight;     // top = base + value * 255 * step
out vec4 fragColor;
// How much of the sun reaches this point: nine filtered looks into the shadow map soften the edge,
// and the shadow fades out towards the map's border.
float sunlight() {
    if (uShadowOn < 0.5) return 1.0;
    vec3 s = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    vec2 edge = min(s.xy, 1.0 - s.xy);
    if (edge.x <= 0.0 || edge.y <= 0.0 || s.z >= 1.0) return 1.0;
    float texel = 1.0 / float(textureSize(uShadowMap, 0).x);
    float lit = 0.0;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            lit += texture(uShadowMap, vec3(s.xy + vec2(float(i), float(j)) * 1.5 * texel, s.z - 0.0012));
    return mix(1.0, lit / 9.0, clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0));
}
// How much of lamp `m`'s light reaches this point: four filtered looks into its tile of the lamps'
// map (soft edges), fading out towards the rim of the lamp's downward cone, beyond which it lights
// unshadowed.
float lampLight(int m, vec3 n, float dist) {
    vec4 c = uLampShadowMatrix[m] * vec4(vWorld + n * (0.03 + 0.012 * dist), 1.0);
    if (c.w <= 0.0) return 1.0;
    vec3 s = c.xyz / c.w;
    vec2 edge = 1.0 - abs(s.xy);
    if (edge.x <= 0.0 || edge.y <= 0.0 || s.z >= 1.0) return 1.0;
    s = s * 0.5 + 0.5;
    float tiles = 2.0;
    float texel = 1.0 / float(textureSize(uLampShadowMap, 0).y);
    float lo = float(m) / tiles + 0.5 * texel / tiles, hi = (float(m) + 1.0) / tiles - 0.5 * texel / tiles;
    float lit = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 o = vec2(i == 0 || i == 3 ? -0.8 : 0.8, i < 2 ? -0.8 : 0.8) * texel;
        vec2 uv = vec2(clamp((s.x + o.x) / tiles + float(m) / tiles, lo, hi), clamp(s.y + o.y, 0.0, 1.0));
        lit += texture(uLampShadowMap, vec3(uv, s.z - 0.0004));
    }
    return mix(1.0, lit * 0.25, clamp(min(edge.x, edge.y) * 6.0, 0.0, 1.0));
}
// The baked darkening where this point stands: looked up a step out from the surface (so a wall
// reads the ground at its foot), fading with the height above what stands there; beneath something
// (a truck, an overhang) darker the lower the cover.
float occlusion(vec3 n) {
    if (uAoOn < 0.5) return 1.0;
    vec2 uv = (vWorld.xz + n.xz * 0.3 - uAoArea.xy) * uAoArea.zw;
    if (uv.x <= 0.0 || uv.y <= 0.0 || uv.x >= 1.0 || uv.y >= 1.0) return 1.0;
    float top = uAoHeight.x + texture(uAoTop, uv).r * 255.0 * uAoHeight.y;
    float above = vWorld.y - top;
    if (above < -0.3) return mix(0.5, 1.0, smoothstep(0.3, 6.0, -above));
    return mix(texture(uAoLight, uv).r, 1.0, clamp(above / 1.4, 0.0, 1.0));
}
void main() {
    vec4 base = vColor * mix(vec4(1.0), texture(uTex, vUv), vTextured);
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    if (diffuse > 0.0) diffuse *= sunlight();
    float ao = occlusion(n);
    // Light from the open sky comes from above: undersides and the foot of walls get less of it;
    // corners less again, and a little of the direct light too, so they read in full sun.
    vec3 light = uAmbient * (0.72 + 0.28 * clamp(n.y * 0.5 + 0.5, 0.0, 1.0)) * ao +
                 uLightColor * diffuse * (0.6 + 0.4 * ao);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = length(d);
        float t = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        if (t <= 0.0) continue;
        // Half-wrapped diffuse, so lamps light the ground around them and not only what faces them.
        float facing = dot(n, d / max(dist, 0.0001)) * 0.5 + 0.5;
        float shade = uPointShadow[i] >= 0 ? lampLight(uPointShadow[i], n, dist) : 1.0;
        light += uPointColor[i] * (t * t) * facing * mix(0.12, 1.0, shade) * (0.5 + 0.5 * ao);
    }
    vec3 lit = mix(base.rgb * min(light, vec3(1.6)), base.rgb, uUnlit);
    if (uRim > 0.0) {
        // A soft light round the outline, stronger the farther away the figure stands.
        float facing = max(dot(n, normalize(uCamPos - vWorld)), 0.0);
        lit += uRimColor * (pow(1.0 - facing, 2.5) * uRim * clamp((vDist - 4.0) / 30.0, 0.35, 1.0));
    }
    float f = 1.0;
    if (uFog.w > 0.5 && uFog.w < 1.5) f = clamp((uFog.y - vDist) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    else if (uFog.w > 2.5) f = exp(-(uFog.z * vDist) * (uFog.z * vDist));
    fragColor = vec4(mix(uFogColor, lit, f), base.a);
}
)";

// The sky: a screen-filling triangle coloured by the height of the view ray, from the horizon colour
// up to the sky colour, a little darker below the horizon. By day the sun shines in it and clouds
// drift; by night (a dark sky) stars come out and the moon stands where the light comes from.
const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
    vRay = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 0.999, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDir; // towards the sun (or the moon)
uniform vec3 uSunColor;
uniform float uNight;
uniform float uTime;
out vec4 fragColor;
highp float hash(highp vec2 p) {
    p = fract(p * vec2(0.1031, 0.1030));
    p += dot(p, p.yx + 33.33);
    return fract((p.x + p.y) * p.x);
}
float noise(highp vec2 p) {
    highp vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), f.x),
               f.y);
}
void main() {
    highp vec3 d = normalize(vRay);
    float h = d.y;
    vec3 c = h >= 0.0 ? mix(uHorizon, uZenith, pow(clamp(h * 1.6, 0.0, 1.0), 0.7))
                      : uHorizon * (1.0 + clamp(h * 2.0, -0.15, 0.0));
    if (h > 0.0) {
        float day = 1.0 - uNight;
        float s = max(dot(d, uSunDir), 0.0);
        // Clouds on a plane overhead, thinning towards the horizon.
        highp vec2 uv = d.xz / (h + 0.12) * 1.4 + vec2(uTime * 0.004, uTime * 0.0015);
        float n = 0.5 * noise(uv) + 0.25 * noise(uv * 2.1 + 3.7) + 0.125 * noise(uv * 4.3 + 7.1);
        float cover = smoothstep(0.42, 0.72, n) * smoothstep(0.02, 0.25, h);
        // Stars: sparse points on a fine grid of directions, hidden by cloud.
        highp vec3 g = floor(d * 220.0);
        float star = step(0.9992, hash(g.xy + g.z * 17.0)) * (0.35 + 0.65 * hash(g.zy + 5.0));
        c += vec3(star) * uNight * smoothstep(0.08, 0.35, h) * (1.0 - cover);
        // The sun: a bright disc in a wide glow; at night a pale moon.
        c += uSunColor * day * (smoothstep(0.9994, 0.9997, s) * 3.0 + pow(s, 24.0) * 0.35);
        c += vec3(0.86, 0.9, 1.0) * uNight * (smoothstep(0.9990, 0.9993, s) * 0.9 + pow(s, 90.0) * 0.12);
        vec3 cloud = mix(mix(vec3(1.0), uHorizon, 0.25) * (0.85 + 0.35 * pow(s, 6.0)), uZenith * 1.8 + 0.03, uNight);
        c = mix(c, cloud, cover * mix(0.85, 0.55, uNight));
    }
    fragColor = vec4(c, 1.0);
}
)";

// The shadow map: depth only, as the sun sees the opaque world.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
    vec4 local = vec4(aPos, 1.0);
    if (uSkinned > 0.5) local = skinning() * local;
    gl_Position = uLightViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * local;
}
)";

const char* kDepthFragment = R"(
void main() {}
)";

// Shadow map size and the square of ground round the camera it covers.
constexpr int kShadowSize = 2048;
constexpr float kShadowReach = 45;
// Point lights the lit shader takes.
constexpr size_t kPointLights = 8;
// The lamps' shadow maps: this many tiles of this size side by side in one depth texture.
constexpr int kLampShadows = 2;
constexpr int kLampTile = 1024;

const char* kUiVertex = R"(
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
const char* kUiFragment = R"(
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

std::set<Texture*> g_textures;
std::set<Mesh*> g_meshes;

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

GLuint bindTexture(Texture& t, bool repeat) {
    if (!t.deviceId) {
        glGenTextures(1, &t.deviceId);
        g_textures.insert(&t);
    }
    glBindTexture(GL_TEXTURE_2D, t.deviceId);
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
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t.deviceId;
}

void bindMesh(Mesh& m) {
    if (!m.deviceVao) {
        std::vector<float> data;
        data.reserve(m.positions.size() * 8);
        for (size_t i = 0; i < m.positions.size(); ++i) {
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
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.deviceIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
                     m.indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        g_meshes.insert(&m);
        return;
    }
    glBindVertexArray(m.deviceVao);
}

// A depth texture to render a shadow map into and the framebuffer that holds it; false when the
// device cannot draw into it.
bool makeDepthTarget(int width, int height, GLuint& tex, GLuint& fbo) {
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Compared as it is sampled, with the four nearest texels blended: soft edges for little cost.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

struct UiVertex {
    float x, y, u, v, r, g, b, a, lx, ly, fm, fa, fo, fc;
};

} // namespace

struct RenderSystem::Gpu {
    GLuint lit = 0, ui = 0, sky = 0, skyVao = 0, depth = 0;
    GLint uViewProj, uCamPos, uTiling, uTex, uLightDir, uLightColor, uAmbient, uUnlit, uFog, uFogColor;
    GLint uPointCount, uPointPos, uPointColor, uInvViewProj, uZenith, uHorizon;
    GLint uSunDir, uSunColor, uNight, uTime, uRim, uRimColor, uShadowMatrix, uShadowMap, uShadowOn;
    GLint uLightViewProj;
    GLuint shadowFbo = 0, shadowTex = 0;
    bool shadowFailed = false;
    GLint uPointShadow, uLampShadowMap, uLampShadowMatrix;
    GLint uAoOn, uAoLight, uAoTop, uAoArea, uAoHeight;
    GLuint aoLight = 0, aoTop = 0;
    uint64_t aoVersion = 0;
    GLuint lampFbo = 0, lampTex = 0;
    bool lampFailed = false;
    GLint uProj, uUiTex;
    GLuint uiVao = 0, uiVbo = 0, instanceVbo = 0;
    std::vector<float> instances;
    std::vector<UiVertex> verts;
};

RenderSystem::RenderSystem(Runtime& rt) : rt_(rt) {}

RenderSystem::~RenderSystem() {
    forgetDevice();
}

void RenderSystem::forgetDevice() {
    if (!gpu_) return;
    // The device context goes with the window (or was lost): forget every device object made in it.
    for (Texture* t : std::vector<Texture*>(g_textures.begin(), g_textures.end()))
        releaseTexture(*t);
    for (Mesh* m : std::vector<Mesh*>(g_meshes.begin(), g_meshes.end()))
        releaseMesh(*m);
    skinned::forgetDevice();
    Texture::releaseDevice = nullptr;
    Mesh::releaseDevice = nullptr;
    glDeleteProgram(gpu_->lit);
    glDeleteProgram(gpu_->ui);
    glDeleteProgram(gpu_->sky);
    glDeleteProgram(gpu_->depth);
    if (gpu_->shadowFbo) glDeleteFramebuffers(1, &gpu_->shadowFbo);
    if (gpu_->shadowTex) glDeleteTextures(1, &gpu_->shadowTex);
    if (gpu_->lampFbo) glDeleteFramebuffers(1, &gpu_->lampFbo);
    if (gpu_->lampTex) glDeleteTextures(1, &gpu_->lampTex);
    if (gpu_->aoLight) glDeleteTextures(1, &gpu_->aoLight);
    if (gpu_->aoTop) glDeleteTextures(1, &gpu_->aoTop);
    glDeleteVertexArrays(1, &gpu_->skyVao);
    glDeleteVertexArrays(1, &gpu_->uiVao);
    glDeleteBuffers(1, &gpu_->uiVbo);
    glDeleteBuffers(1, &gpu_->instanceVbo);
    gpu_.reset();
    deviceFailed_ = false;
}

bool RenderSystem::initDevice() {
    if (gpu_) return true;
    if (deviceFailed_) return false;
    DriverAllocations driver; // the driver's shader compiler keeps some of what it allocates
    auto g = std::make_unique<Gpu>();
    g->lit = gl::buildProgram("lit", std::string(kSkinning) + kLitVertex, kLitFragment);
    g->ui = gl::buildProgram("interface", kUiVertex, kUiFragment);
    g->sky = gl::buildProgram("sky", kSkyVertex, kSkyFragment);
    g->depth = gl::buildProgram("shadow", std::string(kSkinning) + kDepthVertex, kDepthFragment);
    if (!g->lit || !g->ui || !g->sky) {
        deviceFailed_ = true;
        return false;
    }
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
    g->uLightViewProj = g->depth ? loc(g->depth, "uLightViewProj") : -1;
    g->uPointShadow = loc(g->lit, "uPointShadow");
    g->uLampShadowMap = loc(g->lit, "uLampShadowMap");
    g->uLampShadowMatrix = loc(g->lit, "uLampShadowMatrix");
    g->uAoOn = loc(g->lit, "uAoOn");
    g->uAoLight = loc(g->lit, "uAoLight");
    g->uAoTop = loc(g->lit, "uAoTop");
    g->uAoArea = loc(g->lit, "uAoArea");
    g->uAoHeight = loc(g->lit, "uAoHeight");
    // Without its program the world simply goes unshadowed.
    g->shadowFailed = g->lampFailed = !g->depth;
    glGenVertexArrays(1, &g->skyVao);
    g->uProj = loc(g->ui, "uProj");
    g->uUiTex = loc(g->ui, "uTex");
    glGenBuffers(1, &g->instanceVbo);
    glGenVertexArrays(1, &g->uiVao);
    glBindVertexArray(g->uiVao);
    glGenBuffers(1, &g->uiVbo);
    glBindBuffer(GL_ARRAY_BUFFER, g->uiVbo);
    const GLsizei stride = sizeof(UiVertex);
    const int sizes[5] = {2, 2, 4, 2, 4};
    size_t offset = 0;
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += sizes[i] * sizeof(float);
    }
    Texture::releaseDevice = releaseTexture;
    Mesh::releaseDevice = releaseMesh;
    gpu_ = std::move(g);
    return true;
}

void RenderSystem::render() {
    const auto& o = rt_.options();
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
    drawWorld(width, height);
    drawInterface(width, height);
    if (capture_) {
        std::vector<uint8_t> rgba;
        int cw = 0, ch = 0;
        readPixels(rgba, cw, ch);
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
    glUniform1f(g.uNight, std::clamp((0.22f - zenithLight) / 0.14f, 0.0f, 1.0f));
    glUniform1f(g.uTime, static_cast<float>(std::fmod(Time::unscaledTime(), 100000.0)));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glBindVertexArray(g.skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    stats_.triangles += 1;
    glDepthMask(GL_TRUE);
    glUseProgram(g.lit);
}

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
        map[i] = at == shadowed.end() ? -1 : static_cast<GLint>(at - shadowed.begin());
        const Vec3 p = picked[i].position;
        pos[i * 4] = p.x;
        pos[i * 4 + 1] = p.y;
        pos[i * 4 + 2] = p.z;
        pos[i * 4 + 3] = l.range;
        col[i * 3] = l.color.r * l.intensity;
        col[i * 3 + 1] = l.color.g * l.intensity;
        col[i * 3 + 2] = l.color.b * l.intensity;
    }
    for (size_t i = picked.size(); i < kMax; ++i)
        map[i] = -1;
    glUniform1i(g.uPointCount, static_cast<GLint>(picked.size()));
    glUniform1iv(g.uPointShadow, kMax, map);
    glUniform4fv(g.uPointPos, kMax, pos);
    glUniform3fv(g.uPointColor, kMax, col);
}

void RenderSystem::drawWorld(int width, int height) {
    Gpu& g = *gpu_;
    std::vector<Camera*> cameras;
    struct Draw {
        MeshRenderer* r;
        Mat4 model;
        int layer;
    };
    std::vector<Draw> opaque, blended;
    const Light* light = nullptr;
    std::vector<PointLightPick> points;
    RenderRegistry& reg = renderRegistry();
    reg.compact();
    for (MeshRenderer* r : reg.renderers.items()) {
        if (!r || r->isDestroyed() || !r->mesh || r->mesh->indices.empty()) continue;
        const GameObject& obj = r->gameObject();
        (r->material.color.a < 1 ? blended : opaque)
            .push_back({r, obj.transform().localToWorldMatrix(), obj.layer()});
    }
    for (Camera* cam : reg.cameras.items())
        if (cam && !cam->isDestroyed()) cameras.push_back(cam);
    for (Light* l : reg.lights.items()) {
        if (!l || l->isDestroyed()) continue;
        if (l->lightType == LightType::Point)
            points.push_back({l, l->transform().position()});
        else if (!light)
            light = l;
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    const RenderSettings& rs = RenderSettings::current();
    glDepthMask(GL_TRUE);
    if (cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    glUseProgram(g.lit);
    glUniform1i(g.uTex, 0);
    glActiveTexture(GL_TEXTURE0);
    const Vec3 lightDir = light ? glm::normalize(light->transform().forward()) : Vec3(0, -1, 0);
    const Color lc = light ? light->color : Color{0, 0, 0, 1};
    const float li = light ? light->intensity : 0;
    glUniform3f(g.uLightDir, lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(g.uLightColor, lc.r * li, lc.g * li, lc.b * li);
    glUniform3f(g.uAmbient, rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
    glUniform4f(g.uFog, rs.fogStartDistance, rs.fogEndDistance, rs.fogDensity,
                rs.fog ? float(rs.fogMode) : 0.0f);
    glUniform3f(g.uFogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    // The rim round figures takes the colour of the light about them.
    const Vec3 rim = glm::min(Vec3(lc.r, lc.g, lc.b) * (li * 0.5f) +
                                  Vec3(rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b) * 0.6f,
                              Vec3(0.8f));
    glUniform3f(g.uRimColor, rim.x, rim.y, rim.z);
    const float aspect = height > 0 ? float(width) / float(height) : 1;
    // Shadows: the opaque world the first camera sees, as the sun sees it and as the nearest lamps
    // that cast shadows see it.
    Mat4 shadowMatrix(1.0f);
    bool shadowOn = false;
    std::vector<ShadowCaster> casters;
    const Camera* first = cameras.front();
    std::map<const Mesh*, float> meshRadius;
    for (const Draw& d : opaque) {
        if (!first->seesLayer(d.layer) || d.r->material.unlit) continue;
        const Mesh* mesh = d.r->mesh.get();
        auto [it, added] = meshRadius.try_emplace(mesh, 0.0f);
        if (added)
            for (const Vec3& p : mesh->positions)
                it->second = std::max(it->second, glm::length(p));
        const float scale = std::max({glm::length(Vec3(d.model[0])), glm::length(Vec3(d.model[1])),
                                      glm::length(Vec3(d.model[2]))});
        casters.push_back({mesh, &d.model, it->second * scale});
    }
    skinned::beginFrame(g.lit, g.depth, first->transform().position(), *first);
    if (light && li > 0) shadowOn = drawShadowMap(casters, *first, lightDir, shadowMatrix);
    std::vector<PointLightPick> lamps;
    const auto nearest = pickPointLights(points, first->transform().position(), kPointLights);
    for (size_t i : pickShadowLamps(nearest, kLampShadows))
        lamps.push_back(nearest[i]);
    Mat4 lampMatrices[kLampShadows];
    const int lampMaps = drawLampShadows(casters, lamps, lampMatrices);
    std::vector<const Light*> shadowed;
    for (int i = 0; i < lampMaps; ++i)
        shadowed.push_back(lamps[static_cast<size_t>(i)].light);
    glViewport(0, 0, width, height);
    glUseProgram(g.lit);
    glUniformMatrix4fv(g.uLampShadowMatrix, kLampShadows, GL_FALSE, &lampMatrices[0][0][0]);
    glUniform1i(g.uLampShadowMap, 2);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, lampMaps > 0 ? g.lampTex : 0);
    setOcclusion();
    glUniformMatrix4fv(g.uShadowMatrix, 1, GL_FALSE, &shadowMatrix[0][0]);
    glUniform1f(g.uShadowOn, shadowOn ? 1.0f : 0.0f);
    glUniform1i(g.uShadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowOn ? g.shadowTex : 0);
    glActiveTexture(GL_TEXTURE0);
    const Color sunColor{lc.r * li, lc.g * li, lc.b * li, 1};
    for (Camera* cam : cameras) {
        switch (cam->clearFlags) {
        case CameraClear::Skybox: {
            const Color c = rs.horizon();
            glClearColor(c.r, c.g, c.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            drawSky(*cam, aspect, -lightDir, sunColor);
            break;
        }
        case CameraClear::SolidColor:
            glClearColor(cam->backgroundColor.r, cam->backgroundColor.g, cam->backgroundColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        const Mat4 viewProj = cam->projectionMatrix(aspect) * cam->viewMatrix();
        glUniformMatrix4fv(g.uViewProj, 1, GL_FALSE, &viewProj[0][0]);
        const Vec3 cp = cam->transform().position();
        glUniform3f(g.uCamPos, cp.x, cp.y, cp.z);
        setPointLights(points, cp, shadowed);
        // Objects sharing a mesh and a surface go in one instanced draw.
        auto drawList = [&](const std::vector<Draw>& list) {
            struct Group {
                std::vector<const Draw*> draws;
            };
            std::map<std::tuple<Mesh*, Texture*, bool, float, float, float>, Group> groups;
            for (const Draw& d : list) {
                if (!cam->seesLayer(d.layer)) continue;
                const Material& m = d.r->material;
                Texture* tex = m.texture ? m.texture.get() : Texture::white().get();
                groups[{d.r->mesh.get(), tex, m.unlit, m.tiling.x, m.tiling.y, m.rim}].draws.push_back(&d);
            }
            if (groups.empty()) return;
            constexpr int kFloats = 29; // model 16, colour 4, normal matrix 9
            g.instances.clear();
            for (auto& [key, grp] : groups)
                for (const Draw* d : grp.draws) {
                    const float* mm = &d->model[0][0];
                    g.instances.insert(g.instances.end(), mm, mm + 16);
                    const Color& c = d->r->material.color;
                    g.instances.insert(g.instances.end(), {c.r, c.g, c.b, c.a});
                    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(d->model)));
                    const float* nn = &nm[0][0];
                    g.instances.insert(g.instances.end(), nn, nn + 9);
                }
            glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.instances.size() * sizeof(float)),
                         g.instances.data(), GL_STREAM_DRAW);
            size_t first = 0;
            for (auto& [key, grp] : groups) {
                auto [mesh, tex, unlit, tx, ty, rimAmount] = key;
                glUniform2f(g.uTiling, tx, ty);
                glUniform1f(g.uRim, rimAmount);
                glUniform1f(g.uUnlit, unlit ? 1.0f : 0.0f);
                bindTexture(*tex, true);
                bindMesh(*mesh);
                glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
                const GLsizei stride = kFloats * sizeof(float);
                const int sizes[8] = {4, 4, 4, 4, 4, 3, 3, 3};
                size_t offset = first * stride;
                for (GLuint i = 0; i < 8; ++i) {
                    glEnableVertexAttribArray(3 + i);
                    glVertexAttribPointer(3 + i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                                          reinterpret_cast<void*>(offset));
                    glVertexAttribDivisor(3 + i, 1);
                    offset += sizes[i] * sizeof(float);
                }
                glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh->indices.size()),
                                        GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(grp.draws.size()));
                ++stats_.drawCalls;
                stats_.triangles += static_cast<long long>(mesh->indices.size() / 3) * grp.draws.size();
                first += grp.draws.size();
            }
        };
        glDisable(GL_BLEND);
        drawList(opaque);
        skinned::drawLit(*cam, viewProj, stats_);
        if (!blended.empty()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            drawList(blended);
            glDepthMask(GL_TRUE);
        }
    }
    glBindVertexArray(0);
}

bool RenderSystem::drawShadowMap(const std::vector<ShadowCaster>& casters, const Camera& cam, const Vec3& lightDir,
                                 Mat4& lightViewProj) {
    Gpu& g = *gpu_;
    if (g.shadowFailed || casters.empty()) return false;
    if (!g.shadowFbo && !makeDepthTarget(kShadowSize, kShadowSize, g.shadowTex, g.shadowFbo)) {
        Log::warning("No shadow map on this device: the world is drawn without shadows");
        g.shadowFailed = true;
        return false;
    }
    // The square of ground it covers lies ahead of the camera, where the player looks.
    const Vec3 eye = cam.transform().position();
    Vec3 ahead = cam.transform().forward();
    ahead.y = 0;
    const Vec3 centre = eye + (glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : Vec3(0)) * (kShadowReach * 0.5f);
    const Vec3 up = std::abs(lightDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 view = glm::lookAt(centre - lightDir * 120.0f, centre, up);
    // Moved in whole texels only, so shadow edges stand still while the player walks.
    const float texel = 2 * kShadowReach / static_cast<float>(kShadowSize);
    const Vec4 o = view * Vec4(0, 0, 0, 1);
    view = glm::translate(Mat4(1), Vec3(std::floor(o.x / texel) * texel - o.x, std::floor(o.y / texel) * texel - o.y, 0)) *
           view;
    lightViewProj = glm::ortho(-kShadowReach, kShadowReach, -kShadowReach, kShadowReach, 1.0f, 300.0f) * view;

    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glPolygonOffset(1.5f, 3.0f);
    drawDepth(casters, lightViewProj);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void RenderSystem::setOcclusion() {
    Gpu& g = *gpu_;
    AmbientOcclusion* ao = AmbientOcclusion::current();
    const OcclusionMap* m = ao ? &ao->map() : nullptr;
    const bool on = m && !m->empty();
    if (on && (m->version != g.aoVersion || !g.aoLight)) {
        // Single-channel maps: the darkening filtered, the heights read as they are.
        auto upload = [&](GLuint& tex, const std::vector<uint8_t>& data, GLint filter) {
            if (!tex) glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D, tex);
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
    for (auto& [mesh, models] : byMesh) {
        bindMesh(const_cast<Mesh&>(*mesh));
        glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
        const GLsizei stride = 16 * sizeof(float);
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(3 + i);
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
        ++stats_.shadowDrawCalls;
        stats_.triangles += triangles;
        stats_.shadowTriangles += triangles;
        first += models.size();
    }
    skinned::drawDepth(viewProj, stats_);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

int RenderSystem::drawLampShadows(const std::vector<ShadowCaster>& casters, const std::vector<PointLightPick>& lamps,
                                  Mat4* viewProj) {
    Gpu& g = *gpu_;
    if (g.lampFailed || lamps.empty() || casters.empty()) return 0;
    if (!g.lampFbo && !makeDepthTarget(kLampTile * kLampShadows, kLampTile, g.lampTex, g.lampFbo)) {
        Log::warning("No lamp shadow maps on this device: lamps light without shadows");
        g.lampFailed = true;
        return 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, g.lampFbo);
    glDepthMask(GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    glPolygonOffset(2.0f, 4.0f);
    int drawn = 0;
    std::vector<ShadowCaster> near;
    for (const PointLightPick& lamp : lamps) {
        if (drawn == kLampShadows) break;
        viewProj[drawn] = lampShadowViewProj(lamp.position, lamp.light->range);
        // Only what the lamp can reach casts into its map.
        near.clear();
        for (const ShadowCaster& c : casters)
            if (glm::distance(Vec3((*c.model)[3]), lamp.position) < lamp.light->range + c.radius) near.push_back(c);
        glViewport(drawn * kLampTile, 0, kLampTile, kLampTile);
        glScissor(drawn * kLampTile, 0, kLampTile, kLampTile);
        glClear(GL_DEPTH_BUFFER_BIT);
        if (!near.empty()) drawDepth(near, viewProj[drawn]);
        else ++stats_.shadowPasses;
        ++drawn;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return drawn;
}

void RenderSystem::drawInterface(int width, int height) {
    auto* ui = ui::UiSystem::get();
    if (!ui) return; // laid out in this frame's afterUpdate
    Gpu& g = *gpu_;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.ui);
    const Mat4 proj = glm::ortho(0.0f, float(width), 0.0f, float(height), -1.0f, 1.0f);
    glUniformMatrix4fv(g.uProj, 1, GL_FALSE, &proj[0][0]);
    glUniform1i(g.uUiTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(g.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);

    Texture* current = nullptr;
    Vec4 currentClip{-1e9f, -1e9f, 1e9f, 1e9f};
    auto flush = [&] {
        if (g.verts.empty() || !current) return;
        bindTexture(*current, false);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.verts.size() * sizeof(UiVertex)),
                     g.verts.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.verts.size()));
        ++stats_.drawCalls;
        stats_.triangles += static_cast<long long>(g.verts.size() / 3);
        g.verts.clear();
    };
    auto setClip = [&](Vec4 clip) {
        if (clip == currentClip) return;
        flush();
        currentClip = clip;
        if (clip.x <= -1e8f && clip.z >= 1e8f) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            glEnable(GL_SCISSOR_TEST);
            const int x0 = std::max(0, int(std::floor(clip.x))), y0 = std::max(0, int(std::floor(clip.y)));
            glScissor(x0, y0, std::max(0, int(std::ceil(clip.z)) - x0),
                      std::max(0, int(std::ceil(clip.w)) - y0));
        }
    };

    for (const auto& item : ui->items()) {
        ui::Graphic* gr = item.graphic;
        if (!gr->isActiveAndEnabled()) continue;
        const Color c{gr->color.r * item.tint.r, gr->color.g * item.tint.g, gr->color.b * item.tint.b,
                      gr->color.a * item.tint.a};
        if (c.a <= 0) continue;
        ui::Rect r = item.rect->rect();
        Texture* tex = Texture::white().get();
        Vec4 uv{0, 0, 1, 1};
        Vec4 fill{-1, 1, 0, 1};
        if (auto* img = gr->as<ui::Image>()) {
            if (img->sprite) {
                tex = img->sprite->texture().get();
                uv = img->sprite->uvRect();
                if (img->envelopeAspect && img->sprite->rect().height > 0 && r.height > 0)
                    uv = ui::Image::envelopeUv(uv, img->sprite->rect().width / img->sprite->rect().height,
                                               r.width / r.height);
                else if (img->preserveAspect && img->sprite->rect().height > 0 && r.height > 0) {
                    const float sa = img->sprite->rect().width / img->sprite->rect().height;
                    if (r.width / r.height > sa) {
                        const float nw = r.height * sa;
                        r.x += (r.width - nw) / 2;
                        r.width = nw;
                    } else {
                        const float nh = r.width / sa;
                        r.y += (r.height - nh) / 2;
                        r.height = nh;
                    }
                }
            }
            if (img->type == ui::ImageType::Filled)
                fill = {float(img->fillMethod), img->shownFill(), float(img->fillOrigin),
                        img->fillClockwise ? 1.0f : 0.0f};
        } else if (auto* skin = gr->as<ui::ButtonSkin>()) {
            if (!skin->sprite) continue;
            tex = skin->sprite->texture().get();
            uv = skin->sprite->uvRect();
            r = {r.x - skin->margin.x, r.y - skin->margin.y, r.width + 2 * skin->margin.x,
                 r.height + 2 * skin->margin.y};
        } else if (auto* text = gr->as<ui::Text>()) {
            if (text->text.empty() || text->lines().empty()) continue;
            const float scale = item.canvas->scaleFactor();
            // Text is drawn at screen resolution; a label larger than any screen is cut at the limit.
            constexpr int kMaxTextPixels = 4096;
            const int pw = std::clamp(int(std::ceil(r.width * scale)), 1, kMaxTextPixels);
            const int ph = std::clamp(int(std::ceil(r.height * scale)), 1, kMaxTextPixels);
            const int px = std::max(1, int(std::lround(text->shownSize() * scale)));
            auto& cache = text->cache;
            const int align = static_cast<int>(text->alignment);
            if (!cache.texture || cache.rasterVersion != cache.layoutVersion || cache.rasterWidth != pw ||
                cache.rasterHeight != ph || cache.rasterPixels != px || cache.rasterAlignment != align) {
                std::vector<uint8_t> rgba;
                ui::fonts::raster(text->lines(), text->font, text->bold, px, text->lineSpacing,
                                  text->alignment, pw, ph, rgba);
                if (!cache.texture) cache.texture = Texture::create(pw, ph);
                cache.texture->setPixels(pw, ph, std::move(rgba));
                cache.rasterVersion = cache.layoutVersion;
                cache.rasterWidth = pw;
                cache.rasterHeight = ph;
                cache.rasterPixels = px;
                cache.rasterAlignment = align;
            }
            tex = text->cache.texture.get();
        } else {
            continue;
        }
        setClip(item.clip);
        if (tex != current) {
            flush();
            current = tex;
        }
        const Mat4& m = item.rect->worldMatrix;
        auto corner = [&](float lx, float ly, float u, float v) {
            const Vec4 p = m * Vec4(r.x + lx * r.width, r.y + ly * r.height, 0, 1);
            g.verts.push_back({p.x, p.y, u, v, c.r, c.g, c.b, c.a, lx, ly, fill.x, fill.y, fill.z, fill.w});
        };
        // uv.y is the top row, uv.w the bottom.
        corner(0, 0, uv.x, uv.w);
        corner(1, 0, uv.z, uv.w);
        corner(1, 1, uv.z, uv.y);
        corner(0, 0, uv.x, uv.w);
        corner(1, 1, uv.z, uv.y);
        corner(0, 1, uv.x, uv.y);
    }
    flush();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

bool RenderSystem::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!Window::current() || !gpu_) return false;
    width = Screen::width();
    height = Screen::height();
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[y * row], &raw[(height - 1 - y) * row], row);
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

bool RenderSystem::writePng(const std::vector<uint8_t>& rgba, int w, int h, const std::string& file) {
    // SDL takes the pixels without copying and never writes them.
    auto* pixels = const_cast<uint8_t*>(rgba.data());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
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
