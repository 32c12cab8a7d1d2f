#pragma once
// Vector, rotation and colour types shared by every layer.
#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// Translation * rotation * scale as one matrix, built in place: the rotation's columns scaled, the
// position as the last column (the numbers the three matrix products give, at a fraction of the work).
inline Mat4 poseMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1);
    return m;
}

// a * pose for a pose matrix (bottom row 0, 0, 0, 1), leaving out the products with its zeros.
inline Mat4 timesPose(const Mat4& a, const Mat4& pose) {
    Mat4 out;
    for (int c = 0; c < 3; ++c)
        out[c] = a[0] * pose[c][0] + a[1] * pose[c][1] + a[2] * pose[c][2];
    out[3] = a[0] * pose[3][0] + a[1] * pose[3][1] + a[2] * pose[3][2] + a[3];
    return out;
}

// Rotation from Euler angles in degrees, applied as yaw (y), then pitch (x), then roll (z).
inline Quat eulerDegrees(const Vec3& deg) {
    return glm::angleAxis(glm::radians(deg.y), Vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(deg.x), Vec3(1, 0, 0)) *
           glm::angleAxis(glm::radians(deg.z), Vec3(0, 0, 1));
}

inline Vec3 toEulerDegrees(const Quat& q) {
    // Inverse of eulerDegrees for the yaw-pitch-roll order.
    const Mat4 m = glm::mat4_cast(q);
    float pitch = std::asin(glm::clamp(-m[2][1], -1.0f, 1.0f));
    float yaw, roll;
    if (std::abs(m[2][1]) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    return glm::degrees(Vec3(pitch, yaw, roll));
}

} // namespace engine
