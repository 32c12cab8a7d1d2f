#pragma once
// Scene queries on the physics world: rays and overlap tests, filtered by object layer.
#include "engine/core/Math.h"

#include <optional>
#include <vector>

namespace engine {

class Collider;
class GameObject;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* object = nullptr; // the collider's object
    float distance = 0;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
};

struct QueryOptions {
    bool hitTriggers = false;
    // Colliders on this object or under it are skipped (a shooter's own body).
    const GameObject* ignore = nullptr;
};

class Physics {
  public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kAllLayers = ~0;
    // Every layer except "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

    // The closest collider along the ray within maxDistance on a layer of layerMask; triggers are
    // skipped unless asked for.
    static std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                             int layerMask = kDefaultRaycastLayers,
                                             const QueryOptions& options = {});
    // Every collider touching the sphere on a layer of layerMask (triggers only when asked).
    static std::vector<Collider*> overlapSphere(const Vec3& center, float radius, int layerMask = kAllLayers,
                                                const QueryOptions& options = {});
    // Pushes moved transforms into the world now instead of at the next physics step.
    static void syncTransforms();
    static Vec3 gravity();
    static void setGravity(const Vec3& g);
};

} // namespace engine
