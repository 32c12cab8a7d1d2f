/*
 * Picks the point lights and the shadow lamps of a frame, the lamps as indices into the already
 * sorted picks, and works out a lamp's shadow view and a light's fade with distance.
 */
#include "engine/render/Lighting.h"

#include "engine/render/Light.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

std::vector<PointLightPick> pickPointLights(std::vector<PointLightPick> lights, const Vec3& eye, size_t max) {
    std::erase_if(lights,
                  [](const PointLightPick& p) { return p.light->intensity <= 0 || p.light->range <= 0; });
    // Negative inside a light's range. A lamp 12 m away with range 10 gives 2 and so comes before
    // one 5 m away with range 1, which gives 4.
    auto reach = [&](const PointLightPick& p) { return glm::distance(p.position, eye) - p.light->range; };
    std::stable_sort(lights.begin(), lights.end(),
                     [&](const PointLightPick& a, const PointLightPick& b) { return reach(a) < reach(b); });
    if (lights.size() > max) lights.resize(max);
    return lights;
}

std::vector<size_t> pickShadowLamps(const std::vector<PointLightPick>& picked, size_t max) {
    std::vector<size_t> out;
    for (size_t i = 0; i < picked.size() && out.size() < max; ++i)
        if (picked[i].light->shadows && picked[i].light->lightType == LightType::Point) out.push_back(i);
    return out;
}

Mat4 lampShadowViewProj(const Vec3& position, float range) {
    // The view runs along y, so the up vector lies along z; a parallel one would leave lookAt
    // without a sideways axis.
    const Mat4 view = glm::lookAt(position, position - Vec3(0, 1, 0), Vec3(0, 0, 1));
    return glm::perspective(glm::radians(kLampShadowFov), 1.0f, 0.1f, std::max(range, 0.2f)) * view;
}

float pointLightFalloff(float distance, float range) {
    if (range <= 0) return 0;
    const float t = std::clamp(1 - distance / range, 0.0f, 1.0f);
    return t * t;
}

} // namespace engine
