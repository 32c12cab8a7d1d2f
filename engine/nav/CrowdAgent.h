#pragma once
// A walker's place in the crowd of one navigation mesh. It refers to its mesh weakly: once that
// mesh is dropped (a scene change, a rebuilt level) the agent reads as empty and does nothing,
// rather than steering an agent of a newer mesh that happens to sit at the same address.
// Destroying it, or reset, takes the agent out of its crowd. Made by NavMesh::addAgent.
#include "engine/core/Math.h"

#include <memory>

namespace engine {

class NavMesh;

class CrowdAgent {
  public:
    CrowdAgent() = default;
    ~CrowdAgent() { reset(); }
    CrowdAgent(CrowdAgent&& other) noexcept;
    CrowdAgent& operator=(CrowdAgent&& other) noexcept;
    CrowdAgent(const CrowdAgent&) = delete;
    CrowdAgent& operator=(const CrowdAgent&) = delete;

    // The mesh it was asked of, while that mesh lives; also when no agent could be placed there,
    // so a walker asks each mesh once.
    NavMesh* mesh() const;
    // Placed in the crowd of a mesh that still lives.
    explicit operator bool() const { return id_ >= 0 && mesh(); }

    // Each does nothing when the agent is empty.
    void setTarget(const Vec3& target);
    void stop();
    void setMaxSpeed(float maxSpeed);
    // The velocity the crowd chose in its last update; zero when empty.
    Vec3 velocity() const;
    // Where the walker's body really is after it moved: the agent follows it along the mesh.
    void place(const Vec3& position);

    // Out of the crowd (when its mesh still lives), and empty.
    void reset();

  private:
    friend class NavMesh;
    CrowdAgent(std::weak_ptr<NavMesh* const> mesh, int id) : mesh_(std::move(mesh)), id_(id) {}
    // The live mesh when the agent is placed, else null.
    NavMesh* placed() const { return id_ >= 0 ? mesh() : nullptr; }

    std::weak_ptr<NavMesh* const> mesh_;
    int id_ = -1;
};

} // namespace engine
