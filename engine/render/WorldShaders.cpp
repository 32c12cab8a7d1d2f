/*
 * Holds the GLSL bodies of the lit, sky and depth programs, without the version line that
 * buildProgram adds. The lit and depth vertex shaders call skinning() and read uSkinned, so the
 * `skinning` text has to precede them in the source or they do not compile. Attribute locations
 * are shared with the drawing code: 0 to 2 and 11 to 13 vary by vertex, 3 to 10 by object. Outputs
 * of a vertex shader have to match its fragment shader's inputs in name and type. The sky needs no
 * vertex buffer: vertex numbers 0, 1 and 2 give corners (-1,-1), (3,-1) and (-1,3), which cover
 * the screen.
 */
#include "engine/render/WorldShaders.h"

namespace engine::shaders {

// Skinned bodies (`uSkinned` set): four bone indices and weights a vertex, the bones in a block;
// the lit and the shadow programs both begin with it.
const char* const skinning = R"(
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
const char* const litVertex = R"(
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

// Sun, ambient and lamp light are summed, capped at 1.6 and multiplied into the base colour; rim
// and then fog follow, so fog also hides the rim. uLightDir points the way light travels, hence
// its minus sign. A lamp of range 10 at distance 5 has t = 0.5 and a falloff of 0.25, and full
// shadow still leaves 12 percent of it. Linear fog from 20 to 100 gives f = 0.5 at distance 60.
// uPointCount may not exceed 8, and uPointShadow has to be below 2, the size of uLampShadowMatrix
// and the `tiles` across the lamps' map.
const char* const litFragment = R"(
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
uniform int uShadowTaps; // 1, 4 or 9 looks into the map a pixel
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
// How much of the sun reaches this point: filtered looks into the shadow map soften the edge (nine,
// four or one, by quality), and the shadow fades out towards the map's border.
float sunlight() {
    if (uShadowOn < 0.5) return 1.0;
    vec3 s = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    vec2 edge = min(s.xy, 1.0 - s.xy);
    if (edge.x <= 0.0 || edge.y <= 0.0 || s.z >= 1.0) return 1.0;
    float texel = 1.0 / float(textureSize(uShadowMap, 0).x);
    float lit = 0.0;
    if (uShadowTaps >= 9) {
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j)
                lit += texture(uShadowMap, vec3(s.xy + vec2(float(i), float(j)) * 1.5 * texel, s.z - 0.0012));
        lit /= 9.0;
    } else if (uShadowTaps >= 4) {
        for (int i = 0; i < 4; ++i) {
            vec2 o = vec2(i == 0 || i == 3 ? -0.75 : 0.75, i < 2 ? -0.75 : 0.75) * texel;
            lit += texture(uShadowMap, vec3(s.xy + o, s.z - 0.0012));
        }
        lit *= 0.25;
    } else {
        lit = texture(uShadowMap, vec3(s.xy, s.z - 0.0012));
    }
    return mix(1.0, lit, clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0));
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
const char* const skyVertex = R"(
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

// The order matters: stars, sun and moon are added first, then clouds are mixed over them and hide
// them. The gradient reaches the full zenith colour at h = 0.625, where h * 1.6 is 1, and below
// the horizon it darkens to 0.85 by h = -0.075. Adding 0.12 to h keeps the cloud coordinates
// finite near the horizon. The three noise layers sum to at most 0.875; cover starts at 0.42 and
// is full from 0.72. uSunDir has to be of unit length, because the discs compare its dot product
// with limits such as 0.9994. uNight blends day (0) into night (1).
const char* const skyFragment = R"(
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
const char* const depthVertex = R"(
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

// Empty because depth is written from gl_Position without the shader's help, and the pass has no
// colour to put out. The stage still has to exist: buildProgram compiles both and gives up if
// either fails, and OpenGL ES does not link a program without a fragment shader. Nothing is
// discarded here, so a caster's triangles shade as solid whatever the alpha of its texture or
// colour.
const char* const depthFragment = R"(
void main() {}
)";

} // namespace engine::shaders
