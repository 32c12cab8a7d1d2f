#include "tools/gunpictures/GunPicture.h"

#include "engine/image/Texture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace gunpictures {
namespace {

using engine::Vec2;
using engine::Vec3;

constexpr int kSamples = 3; // supersampling on each axis
constexpr float kMargin = 0.06f; // of the frame, on each side
// Colour levels a channel keeps: 32 shows no banding on lit gun surfaces and packs to well under
// half the bytes of 256, which the browser's download feels.
constexpr float kLevels = 31;

// Camera: on the gun's right (-X), turned a little towards the muzzle, a little above.
constexpr float kYaw = 0.42f, kPitch = 0.30f;

// Lights in view space (x right, y up, z towards the camera).
const Vec3 kKeyDir = glm::normalize(Vec3(-0.45f, 0.75f, 0.55f));
const Vec3 kKeyColour{1.0f, 0.95f, 0.86f};
const Vec3 kFillDir = glm::normalize(Vec3(0.7f, -0.2f, 0.6f));
const Vec3 kFillColour{0.30f, 0.36f, 0.46f};
const Vec3 kAmbient{0.20f, 0.21f, 0.24f};
const Vec3 kRimColour{0.85f, 0.90f, 1.0f};

struct Projected {
    Vec3 screen; // pixels of the supersampled frame, and view depth (larger is nearer)
    Vec3 normal; // view space
};

struct Sample {
    float depth = -std::numeric_limits<float>::infinity();
    Vec3 colour{0};
};

class BaseColour {
  public:
    explicit BaseColour(const engine::ModelData& model) {
        if (!model.picture.empty() && picture_.loadImage(model.picture))
            loaded_ = picture_.width() > 0 && picture_.height() > 0 && !picture_.pixels().empty();
    }
    // The vertex colour, times the picture where the vertex says the picture covers it.
    Vec3 at(const Vec3& vertexColour, float textured, Vec2 uv) const {
        if (!loaded_ || textured <= 0)
            return vertexColour;
        const int w = picture_.width(), h = picture_.height();
        const auto wrap = [](float t, int n) {
            const int i = static_cast<int>(std::floor((t - std::floor(t)) * static_cast<float>(n)));
            return std::clamp(i, 0, n - 1);
        };
        const uint8_t* p = picture_.pixels().data() + (static_cast<size_t>(wrap(uv.y, h)) * w + wrap(uv.x, w)) * 4;
        const Vec3 texel = Vec3(p[0], p[1], p[2]) / 255.0f;
        return vertexColour * glm::mix(Vec3(1), texel, textured);
    }

  private:
    engine::Texture picture_{1, 1};
    bool loaded_ = false;
};

Vec3 shade(Vec3 base, Vec3 n) {
    if (n.z < 0)
        n = -n; // a face seen from behind is lit as its front
    // Wrapped diffuse keeps the key soft: the shadow side falls off gently instead of going black.
    const float key = std::max(0.0f, (glm::dot(n, kKeyDir) + 0.35f) / 1.35f);
    const float fill = std::max(0.0f, glm::dot(n, kFillDir));
    const Vec3 half = glm::normalize(kKeyDir + Vec3(0, 0, 1));
    const float spec = std::pow(std::max(0.0f, glm::dot(n, half)), 40.0f) * 0.35f;
    // The rim lights edges that turn away from the camera, more on the upper side.
    const float rim = std::pow(1.0f - std::clamp(n.z, 0.0f, 1.0f), 3.0f) * (0.55f + 0.45f * std::max(0.0f, n.y));
    const Vec3 lit = base * (kAmbient + kKeyColour * key * 1.05f + kFillColour * fill) + kKeyColour * spec +
                     kRimColour * rim * 0.55f;
    return glm::clamp(lit, Vec3(0), Vec3(1));
}

} // namespace

std::vector<uint8_t> renderGunPicture(const engine::ModelData& model, int width, int height) {
    const int sw = width * kSamples, sh = height * kSamples;
    const Vec3 eye(-std::cos(kYaw) * std::cos(kPitch), std::sin(kPitch), std::sin(kYaw) * std::cos(kPitch));
    const engine::Mat4 view = glm::lookAt(eye, Vec3(0), Vec3(0, 1, 0));
    const glm::mat3 turn(view);

    // Orthographic fit: the view-space extent of every vertex, scaled into the frame less its margin.
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& v : model.vertices) {
        const Vec3 p = turn * v.position;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const Vec2 extent = glm::max(Vec2(hi - lo), Vec2(1e-6f));
    const float usable = 1.0f - 2.0f * kMargin;
    const float scale = std::min(static_cast<float>(sw) * usable / extent.x, static_cast<float>(sh) * usable / extent.y);
    const Vec2 centre = (Vec2(lo) + Vec2(hi)) * 0.5f;

    std::vector<Projected> projected(model.vertices.size());
    for (size_t i = 0; i < model.vertices.size(); ++i) {
        const Vec3 p = turn * model.vertices[i].position;
        projected[i].screen = {(p.x - centre.x) * scale + static_cast<float>(sw) * 0.5f,
                               static_cast<float>(sh) * 0.5f - (p.y - centre.y) * scale, p.z};
        projected[i].normal = glm::normalize(turn * model.vertices[i].normal);
    }

    const BaseColour baseColour(model);
    std::vector<Sample> frame(static_cast<size_t>(sw) * sh);
    const auto& indices = model.lods.front().indices;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t id[3] = {indices[t], indices[t + 1], indices[t + 2]};
        if (id[0] >= projected.size() || id[1] >= projected.size() || id[2] >= projected.size())
            continue;
        const Vec3 a = projected[id[0]].screen, b = projected[id[1]].screen, c = projected[id[2]].screen;
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::abs(area) < 1e-9f)
            continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(sw - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(sh - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // Barycentric weights; all of one sign inside, whichever way the triangle winds.
                const float wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const float wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const float wc = 1.0f - wa - wb;
                if (wa < 0 || wb < 0 || wc < 0)
                    continue;
                const float depth = wa * a.z + wb * b.z + wc * c.z;
                Sample& s = frame[static_cast<size_t>(y) * sw + x];
                if (depth <= s.depth)
                    continue;
                s.depth = depth;
                const auto& va = model.vertices[id[0]];
                const auto& vb = model.vertices[id[1]];
                const auto& vc = model.vertices[id[2]];
                const auto colourOf = [](const engine::SkinVertex& v) {
                    return engine::Vec4(v.color[0], v.color[1], v.color[2], v.color[3]) / 255.0f;
                };
                const engine::Vec4 vertexColour = colourOf(va) * wa + colourOf(vb) * wb + colourOf(vc) * wc;
                const Vec2 uv = va.uv * wa + vb.uv * wb + vc.uv * wc;
                const Vec3 normal = glm::normalize(projected[id[0]].normal * wa + projected[id[1]].normal * wb +
                                                   projected[id[2]].normal * wc);
                s.colour = shade(baseColour.at(Vec3(vertexColour), vertexColour.a, uv), normal);
            }
    }

    // Down to the asked size: colour is the mean of the covered samples, alpha their share.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Vec3 sum(0);
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Sample& s = frame[static_cast<size_t>(y * kSamples + sy) * sw + x * kSamples + sx];
                    if (std::isfinite(s.depth)) {
                        sum += s.colour;
                        ++covered;
                    }
                }
            if (!covered)
                continue;
            uint8_t* out = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
            const Vec3 colour = sum / static_cast<float>(covered);
            for (int k = 0; k < 3; ++k)
                out[k] = static_cast<uint8_t>(std::lround(std::round(colour[k] * kLevels) * 255.0f / kLevels));
            out[3] = static_cast<uint8_t>(std::lround(255.0f * static_cast<float>(covered) / (kSamples * kSamples)));
        }
    return rgba;
}

} // namespace gunpictures
