#pragma once
// Lights: a directional light shining along its object's forward axis (the sun, the moon), or a
// point light at its object that fades out at its range (lamps, muzzle flashes). The sun always
// casts shadows; a point light only with `shadows` set (a lamp on a post: the shadow map looks down
// from it), and then only the nearest few such lamps do.
#include "engine/core/Reflection.h"
#include "engine/render/RenderListed.h"

#include <array>

namespace engine {

enum class LightType { Directional = 0, Point = 1 };
constexpr std::array<EnumChoice<LightType>, 2> enumChoices(LightType) {
    return {{{"Directional", LightType::Directional}, {"Point", LightType::Point}}};
}

class Light : public RenderListed<Light> {
  public:
    Color color{1, 0.96f, 0.84f, 1};
    float intensity = 1; // times the colour
    LightType lightType = LightType::Directional;
    float range = 10; // metres; point lights: no light beyond this distance
    bool shadows = false; // point lights: casts shadows when near the camera
    static void reflect(Reflect<Light>& r) {
        r.field("color", &Light::color)
            .field("intensity", &Light::intensity)
            .range(0, 100, "factor")
            .field("lightType", &Light::lightType)
            .field("range", &Light::range)
            .range(0, 10000, "m")
            .field("shadows", &Light::shadows);
    }

};

// Scene-wide lighting: ambient light, the sky behind the world (a gradient from the horizon colour to
// the sky colour overhead; with fog the horizon takes the fog's colour), and distance fog (linear
// between a start and an end distance, or exponential-squared with a density).
enum class FogMode { Linear = 1, ExponentialSquared = 3 };
constexpr std::array<EnumChoice<FogMode>, 2> enumChoices(FogMode) {
    return {{{"Linear", FogMode::Linear}, {"ExponentialSquared", FogMode::ExponentialSquared}}};
}

class RenderSettings : public RenderListed<RenderSettings> {
  public:
    Color ambientLight{0.35f, 0.37f, 0.42f, 1};
    Color skyColor{0.52f, 0.68f, 0.86f, 1};
    Color skyHorizonColor{0.78f, 0.84f, 0.9f, 1};
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStartDistance = 0; // metres from the camera: linear fog begins
    float fogEndDistance = 300; // metres: linear fog is whole
    float fogDensity = 0.01f; // per metre: exponential-squared fog

    // The shown settings of the current scene, or the defaults.
    static const RenderSettings& current();
    // The colour of the horizon the sky fades from: the fog's colour when there is fog.
    Color horizon() const { return fog ? fogColor : skyHorizonColor; }

    static void reflect(Reflect<RenderSettings>& r) {
        r.field("ambientLight", &RenderSettings::ambientLight)
            .field("skyColor", &RenderSettings::skyColor)
            .field("skyHorizonColor", &RenderSettings::skyHorizonColor)
            .field("fog", &RenderSettings::fog)
            .field("fogMode", &RenderSettings::fogMode)
            .field("fogColor", &RenderSettings::fogColor)
            .field("fogStartDistance", &RenderSettings::fogStartDistance)
            .range(0, 100000, "m")
            .field("fogEndDistance", &RenderSettings::fogEndDistance)
            .range(0, 100000, "m")
            .field("fogDensity", &RenderSettings::fogDensity)
            .range(0, 10, "1/m");
    }

};

} // namespace engine
