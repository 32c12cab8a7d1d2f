#pragma once
// A camera: draws the objects on the layers of its culling mask, from its object's pose, after the
// cameras of lower depth. A weapon camera has a higher depth, clears only depth and sees only the
// weapon's layer, so the held weapon draws over the world.
#include "engine/core/Reflection.h"
#include "engine/render/RenderListed.h"

#include <array>

namespace engine {

enum class CameraClear { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
constexpr std::array<EnumChoice<CameraClear>, 4> enumChoices(CameraClear) {
    return {{{"Skybox", CameraClear::Skybox},
             {"SolidColor", CameraClear::SolidColor},
             {"Depth", CameraClear::Depth},
             {"Nothing", CameraClear::Nothing}}};
}

class Camera : public RenderListed<Camera> {
  public:
    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f; // metres
    float farClipPlane = 1000; // metres
    float depth = 0; // drawing order: lower first
    int cullingMask = -1; // bit n: layer n
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

    // The camera tagged "MainCamera", else the enabled camera of lowest depth; null when none.
    static Camera* main();

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    bool seesLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1); }
    // A world point in screen pixels (top-left origin) and its distance in front of the camera.
    Vec3 worldToScreenPoint(const Vec3& world) const;

    static void reflect(Reflect<Camera>& r) {
        r.field("fieldOfView", &Camera::fieldOfView)
            .range(1, 179, "deg")
            .field("nearClipPlane", &Camera::nearClipPlane)
            .range(0, 1000, "m")
            .field("farClipPlane", &Camera::farClipPlane)
            .range(0.01, 100000, "m")
            .field("depth", &Camera::depth)
            .range(-100, 100, "index")
            .field("cullingMask", &Camera::cullingMask)
            .range(-2147483648, 2147483647, "bits")
            .field("clearFlags", &Camera::clearFlags)
            .field("backgroundColor", &Camera::backgroundColor);
    }

  protected:
    std::string validate() const override;

};

} // namespace engine
