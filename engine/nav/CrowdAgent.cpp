/*
 * Forwards steering calls to the navigation mesh through a weak reference and an agent id;
 * placed() gates them, so an agent without an id or a live mesh skips the call.
 */
#include "engine/nav/CrowdAgent.h"

#include "engine/nav/NavMesh.h"

#include <utility>

namespace engine {

// The source's id becomes -1, so its destructor takes no one out of the crowd.
CrowdAgent::CrowdAgent(CrowdAgent&& other) noexcept
    : mesh_(std::move(other.mesh_)), id_(std::exchange(other.id_, -1)) {}

CrowdAgent& CrowdAgent::operator=(CrowdAgent&& other) noexcept {
    if (this != &other) {
        // Leave the current crowd first, or the old agent would stay in it with no owner.
        reset();
        mesh_ = std::move(other.mesh_);
        id_ = std::exchange(other.id_, -1);
    }
    return *this;
}

// The mesh lives on the main thread, so an unexpired reference still holds it.
NavMesh* CrowdAgent::mesh() const {
    const auto mesh = mesh_.lock();
    return mesh ? *mesh : nullptr;
}

void CrowdAgent::setTarget(const Vec3& target) {
    if (NavMesh* nav = placed()) nav->setAgentTarget(id_, target);
}

void CrowdAgent::stop() {
    if (NavMesh* nav = placed()) nav->stopAgent(id_);
}

void CrowdAgent::setMaxSpeed(float maxSpeed) {
    if (NavMesh* nav = placed()) nav->setAgentMaxSpeed(id_, maxSpeed);
}

Vec3 CrowdAgent::velocity() const {
    NavMesh* nav = placed();
    return nav ? nav->agentVelocity(id_) : Vec3(0);
}

void CrowdAgent::place(const Vec3& position) {
    if (NavMesh* nav = placed()) nav->placeAgent(id_, position);
}

void CrowdAgent::reset() {
    if (NavMesh* nav = placed()) nav->removeAgent(id_);
    mesh_.reset();
    id_ = -1;
}

} // namespace engine
