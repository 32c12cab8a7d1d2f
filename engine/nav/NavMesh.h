#pragma once
// Navigation meshes: the walkable surface of a level as polygons (Recast), path queries on them
// (Detour: A* over polygons, then the path pulled straight through the portals, so it bends only at
// corners), and a crowd whose agents steer along their paths around each other instead of stacking.
#include "engine/core/Math.h"
#include "engine/nav/CrowdAgent.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

struct NavMeshSettings {
    float cellSize = 0.2f;    // horizontal voxel size, metres
    float cellHeight = 0.2f;  // vertical voxel size, metres
    float agentHeight = 1.8f; // headroom a walker needs, metres
    float agentRadius = 0.4f; // clearance kept from walls and fences, metres
    float agentClimb = 0.45f; // highest step walked up (and down), metres
    float maxSlope = 45;      // degrees
};

class NavMesh {
  public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // From triangles (three indices each) in world space; null when nothing is walkable.
    static std::unique_ptr<NavMesh> fromTriangles(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                                                  const NavMeshSettings& settings = {});
    // From the physics world as it is now: every solid collider that nothing simulates, on a layer
    // of `layerMask`, within `halfExtent` metres (horizontally) of `centre`.
    static std::unique_ptr<NavMesh> fromPhysics(const Vec3& centre, float halfExtent, int layerMask,
                                                const NavMeshSettings& settings = {});

    const NavMeshSettings& settings() const { return settings_; }
    int polygonCount() const;

    // The point of the mesh nearest to `p` within `reach` metres sideways (twice that up and down).
    std::optional<Vec3> nearestPoint(const Vec3& p, float reach = 2) const;
    // Corner points of the shortest walk from `from` to `to`, ending at the mesh point nearest `to`
    // (the last point); empty when no walk joins them or `to` is more than 1.5 m (sideways) from
    // any ground that can be walked to.
    std::vector<Vec3> findPath(const Vec3& from, const Vec3& to) const;
    // The walk's length along findPath, or a negative number when there is none.
    float pathLength(const Vec3& from, const Vec3& to) const;
    // True when a straight walk on the mesh from `from` to `to` meets no edge.
    bool straightWalk(const Vec3& from, const Vec3& to) const;
    // A random point of the mesh reachable from `centre` within about `radius`; `random` gives
    // numbers in [0, 1).
    std::optional<Vec3> randomPointAround(const Vec3& centre, float radius, float (*random)()) const;

    // The crowd. An agent is placed on the mesh point nearest `position` and steered towards its
    // target at up to `maxSpeed`, keeping clear of the other agents; it is empty (but still of this
    // mesh) when it cannot be placed.
    CrowdAgent addAgent(const Vec3& position, float radius, float maxSpeed);
    // Steers every agent for `dt` seconds.
    void updateCrowd(float dt);
    int agentCount() const;

  private:
    friend class CrowdAgent;
    NavMesh();
    // The agents' operations by crowd index (CrowdAgent checks the index and the mesh).
    void removeAgent(int agent);
    void setAgentTarget(int agent, const Vec3& target);
    void stopAgent(int agent);
    void setAgentMaxSpeed(int agent, float maxSpeed);
    Vec3 agentVelocity(int agent) const;
    void placeAgent(int agent, const Vec3& position);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    NavMeshSettings settings_;
    // What this mesh's agents refer to it by; it expires with the mesh.
    std::shared_ptr<NavMesh* const> self_;
};

// The navigation mesh of the running scene's level, built from the physics world the first time it
// is asked for after the scene changed (or after invalidateNavigation). Null when the runtime has no
// physics or nothing is walkable.
NavMesh* navigation();
// The running scene's mesh if it has been built, else null (builds nothing).
NavMesh* builtNavigation();
// The layers whose colliders are ground and walls for navigation() (bodies that walk are not).
void setNavigationLayers(int layerMask);
// The next navigation() builds afresh (the level's geometry changed).
void invalidateNavigation();

} // namespace engine
