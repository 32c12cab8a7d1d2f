#include "engine/render/Lighting.h"

#include "engine/render/Light.h"

#include <algorithm>

namespace engine {

std::vector<PointLightPick> pickPointLights(std::vector<PointLightPick> lights, const Vec3& eye, size_t max) {
    std::erase_if(lights,
                  [](const PointLightPick& p) { return p.light->intensity <= 0 || p.light->range <= 0; });
    auto reach = [&](const PointLightPick& p) { return glm::distance(p.position, eye) - p.light->range; };
    std::stable_sort(lights.begin(), lights.end(),
                     [&](const PointLightPick& a, const PointLightPick& b) { return reach(a) < reach(b); });
    if (lights.size() > max) lights.resize(max);
    return lights;
}

float pointLightFalloff(float distance, float range) {
    if (range <= 0) return 0;
    const float t = std::clamp(1 - distance / range, 0.0f, 1.0f);
    return t * t;
}

} // namespace engine
