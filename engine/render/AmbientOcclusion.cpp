#include "engine/render/AmbientOcclusion.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

AmbientOcclusion* g_current = nullptr;

// Solids standing on less ground than this (square metres) are left out.
constexpr float kSmallest = 0.35f;
// How much the hidden share of the sky counts: the horizon search finds at most about a third of it
// hidden at a wall's foot, which would read too faintly on a small screen.
constexpr float kEmphasis = 1.5f;

// The world box round a solid.
void worldBounds(const OcclusionSolid& s, Vec3& lo, Vec3& hi) {
    lo = Vec3(1e30f);
    hi = Vec3(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const Vec3 c{i & 1 ? s.localMax.x : s.localMin.x, i & 2 ? s.localMax.y : s.localMin.y,
                     i & 4 ? s.localMax.z : s.localMin.z};
        const Vec3 w = Vec3(s.model * Vec4(c, 1));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
}

} // namespace

float OcclusionMap::lightAt(float x, float z) const {
    if (empty()) return 1;
    const int i = std::clamp(int(std::floor((x - origin.x) / texel)), 0, width - 1);
    const int j = std::clamp(int(std::floor((z - origin.y) / texel)), 0, depth - 1);
    return occlusion[size_t(j) * width + i] / 255.0f;
}

float OcclusionMap::topAt(float x, float z) const {
    if (empty()) return 0;
    const int i = std::clamp(int(std::floor((x - origin.x) / texel)), 0, width - 1);
    const int j = std::clamp(int(std::floor((z - origin.y) / texel)), 0, depth - 1);
    return baseHeight + height[size_t(j) * width + i] * heightStep;
}

OcclusionMap bakeOcclusion(const std::vector<OcclusionSolid>& solids, float texel, float reach, float strength,
                           int maxTexels) {
    OcclusionMap m;
    if (solids.empty()) return m;
    struct Placed {
        const OcclusionSolid* solid;
        Vec3 lo, hi;
    };
    std::vector<Placed> placed;
    Vec3 lo(1e30f), hi(-1e30f);
    for (const OcclusionSolid& s : solids) {
        Placed p{&s, {}, {}};
        worldBounds(s, p.lo, p.hi);
        if (!std::isfinite(p.lo.x + p.lo.y + p.lo.z + p.hi.x + p.hi.y + p.hi.z)) continue;
        // Posts, poles and lamp arms hide little sky and would only stamp a star round their foot.
        if ((p.hi.x - p.lo.x) * (p.hi.z - p.lo.z) < kSmallest) continue;
        lo = glm::min(lo, p.lo);
        hi = glm::max(hi, p.hi);
        placed.push_back(p);
    }
    if (placed.empty()) return m;
    // A margin of one reach round everything, so the outermost walls darken the ground outside them.
    lo -= Vec3(reach, 0, reach);
    hi += Vec3(reach, 0, reach);
    const float side = std::max(hi.x - lo.x, hi.z - lo.z);
    m.texel = std::max({texel, side / float(std::max(1, maxTexels)), 0.01f});
    m.origin = {lo.x, lo.z};
    m.width = std::max(1, int(std::ceil((hi.x - lo.x) / m.texel)));
    m.depth = std::max(1, int(std::ceil((hi.z - lo.z) / m.texel)));
    m.baseHeight = lo.y;
    m.heightStep = std::max(0.05f, (hi.y - lo.y) / 255.0f);

    // The top of what stands on each texel centre, seen from above.
    const size_t count = size_t(m.width) * m.depth;
    std::vector<float> top(count, lo.y);
    for (const Placed& p : placed) {
        const Mat4 toLocal = glm::inverse(p.solid->model);
        const Vec3 a = p.solid->localMin, b = p.solid->localMax;
        // Half a texel of slack in local units, so a wall thinner than a texel still leaves its mark.
        const float sx = 0.5f * m.texel / std::max(1e-4f, glm::length(Vec3(p.solid->model[0])));
        const float sz = 0.5f * m.texel / std::max(1e-4f, glm::length(Vec3(p.solid->model[2])));
        const float cy = 0.5f * (p.lo.y + p.hi.y);
        const int i0 = std::max(0, int(std::floor((p.lo.x - m.origin.x) / m.texel)));
        const int i1 = std::min(m.width - 1, int(std::floor((p.hi.x - m.origin.x) / m.texel)));
        const int j0 = std::max(0, int(std::floor((p.lo.z - m.origin.y) / m.texel)));
        const int j1 = std::min(m.depth - 1, int(std::floor((p.hi.z - m.origin.y) / m.texel)));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const Vec3 w{m.origin.x + (float(i) + 0.5f) * m.texel, cy, m.origin.y + (float(j) + 0.5f) * m.texel};
                const Vec3 l = Vec3(toLocal * Vec4(w, 1));
                if (l.x < a.x - sx || l.x > b.x + sx || l.z < a.z - sz || l.z > b.z + sz) continue;
                float& t = top[size_t(j) * m.width + i];
                t = std::max(t, p.hi.y);
            }
    }

    // How much sky each texel's surface sees: in eight directions the steepest rise within reach.
    constexpr int kDirections = 8;
    constexpr float kSteps[] = {0.14f, 0.3f, 0.5f, 0.75f, 1.0f};
    struct Look {
        int di, dj;
        float distance;
    };
    std::vector<Look> looks;
    for (int d = 0; d < kDirections; ++d) {
        const float angle = float(d) * 6.2831853f / kDirections;
        for (float f : kSteps) {
            const float r = std::max(m.texel, f * reach);
            looks.push_back({int(std::lround(std::cos(angle) * r / m.texel)),
                             int(std::lround(std::sin(angle) * r / m.texel)), r});
        }
    }
    m.occlusion.assign(count, 255);
    m.height.assign(count, 0);
    for (int j = 0; j < m.depth; ++j)
        for (int i = 0; i < m.width; ++i) {
            const size_t at = size_t(j) * m.width + i;
            const float h0 = top[at];
            float hidden = 0;
            for (int d = 0; d < kDirections; ++d) {
                float steepest = 0;
                for (size_t k = 0; k < std::size(kSteps); ++k) {
                    const Look& look = looks[size_t(d) * std::size(kSteps) + k];
                    const int si = i + look.di, sj = j + look.dj;
                    if (si < 0 || sj < 0 || si >= m.width || sj >= m.depth) continue;
                    const float rise = top[size_t(sj) * m.width + si] - h0;
                    if (rise > 0) steepest = std::max(steepest, rise / std::sqrt(rise * rise + look.distance * look.distance));
                }
                hidden += steepest;
            }
            const float light =
                1 - std::clamp(strength, 0.0f, 1.0f) * std::min(1.0f, kEmphasis * hidden / kDirections);
            m.occlusion[at] = uint8_t(std::lround(std::clamp(light, 0.0f, 1.0f) * 255));
            m.height[at] = uint8_t(std::clamp(std::lround((h0 - m.baseHeight) / m.heightStep), 0L, 255L));
        }
    return m;
}

AmbientOcclusion::~AmbientOcclusion() {
    if (g_current == this) g_current = nullptr;
}

AmbientOcclusion* AmbientOcclusion::current() {
    return g_current;
}

void AmbientOcclusion::onEnable() {
    g_current = this;
    baked_ = false;
}

void AmbientOcclusion::onDisable() {
    if (g_current == this) g_current = nullptr;
}

const OcclusionMap& AmbientOcclusion::map() {
    if (baked_) return map_;
    // The shown, opaque, lit meshes beneath this object: the level as it stands.
    std::vector<OcclusionSolid> solids;
    for (MeshRenderer* r : gameObject().getComponentsInChildren<MeshRenderer>(false)) {
        if (!r->isActiveAndEnabled() || !r->mesh || r->mesh->positions.empty()) continue;
        if (r->material.unlit || r->material.color.a < 1) continue;
        Vec3 a(1e30f), b(-1e30f);
        for (const Vec3& p : r->mesh->positions) {
            a = glm::min(a, p);
            b = glm::max(b, p);
        }
        solids.push_back({r->gameObject().transform().localToWorldMatrix(), a, b});
    }
    static uint64_t bakes = 0; // every bake, of any instance, is new to the renderer
    map_ = bakeOcclusion(solids, texelSize, reach, strength);
    map_.version = ++bakes;
    baked_ = true;
    return map_;
}

} // namespace engine

GSA_COMPONENT_NAMED(engine::AmbientOcclusion, "AmbientOcclusion");
