#pragma once
// A directional light shining along its object's forward axis.
#include "engine/core/Reflection.h"

namespace engine {

class Light : public Component {
  public:
    Color color{1, 0.96f, 0.84f, 1};
    float intensity = 1;
    static void reflect(Reflect<Light>& r) {
        r.field("color", &Light::color).field("intensity", &Light::intensity);
    }
};

// Scene-wide lighting: ambient light, the sky colour cleared behind the world, and distance fog
// (linear between a start and an end distance, or exponential-squared with a density).
enum class FogMode { Linear = 1, ExponentialSquared = 3 };

class RenderSettings : public Component {
  public:
    Color ambientLight{0.35f, 0.37f, 0.42f, 1};
    Color skyColor{0.52f, 0.68f, 0.86f, 1};
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    float fogDensity = 0.01f;

    // The shown settings of the current scene, or the defaults.
    static const RenderSettings& current();

    static void reflect(Reflect<RenderSettings>& r) {
        r.field("ambientLight", &RenderSettings::ambientLight)
            .field("skyColor", &RenderSettings::skyColor)
            .field("fog", &RenderSettings::fog)
            .field("fogMode", &RenderSettings::fogMode)
            .field("fogColor", &RenderSettings::fogColor)
            .field("fogStartDistance", &RenderSettings::fogStartDistance)
            .field("fogEndDistance", &RenderSettings::fogEndDistance)
            .field("fogDensity", &RenderSettings::fogDensity);
    }
};

} // namespace engine
