#pragma once
// Which point lights a frame draws with: the shader takes a few, so the nearest ones that can reach
// the camera's surroundings win.
#include "engine/core/Math.h"

#include <vector>

namespace engine {

class Light;

struct PointLightPick {
    const Light* light;
    Vec3 position;
};

// At most `max` lights, nearest to `eye` first, measured from the edge of each light's reach; lights
// of no intensity or range are left out.
std::vector<PointLightPick> pickPointLights(std::vector<PointLightPick> lights, const Vec3& eye, size_t max);

// Which of the picked lights (nearest first) cast shadows this frame: the first `max` that ask to.
// Each pick's index in `picked`, in order.
std::vector<size_t> pickShadowLamps(const std::vector<PointLightPick>& picked, size_t max);

// How a lamp sees the world for its shadow map: looking straight down from `position` through a
// wide cone (kLampShadowFov degrees across), out to `range`. Points beneath the lamp land inside the
// map's square; points level with it or above do not.
constexpr float kLampShadowFov = 150;
Mat4 lampShadowViewProj(const Vec3& position, float range);

// Light reaching a point at `distance` from a point light of `range`: 1 at the light, 0 at its range.
float pointLightFalloff(float distance, float range);

} // namespace engine
