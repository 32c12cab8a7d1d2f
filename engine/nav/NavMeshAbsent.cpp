// Built instead of NavMesh.cpp where Recast and Detour are not available (a browser build on a
// machine that could not get their source): no level has a navigation mesh, so navigation() is
// null, as for a scene without physics, and walkers fall back to what they do without one.
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"

namespace engine {

struct NavMesh::Impl {};

NavMesh::NavMesh() : self_(std::make_shared<NavMesh* const>(this)) {}
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::fromTriangles(const std::vector<Vec3>&, const std::vector<int>&,
                                                const NavMeshSettings&) {
    return nullptr;
}
std::unique_ptr<NavMesh> NavMesh::fromPhysics(const Vec3&, float, int, const NavMeshSettings&) {
    return nullptr;
}
int NavMesh::polygonCount() const {
    return 0;
}
std::optional<Vec3> NavMesh::nearestPoint(const Vec3&, float) const {
    return std::nullopt;
}
std::vector<Vec3> NavMesh::findPath(const Vec3&, const Vec3&) const {
    return {};
}
float NavMesh::pathLength(const Vec3&, const Vec3&) const {
    return -1;
}
bool NavMesh::straightWalk(const Vec3&, const Vec3&) const {
    return false;
}
std::optional<Vec3> NavMesh::randomPointAround(const Vec3&, float, float (*)()) const {
    return std::nullopt;
}
CrowdAgent NavMesh::addAgent(const Vec3&, float, float) {
    return CrowdAgent(self_, -1);
}
void NavMesh::removeAgent(int) {}
void NavMesh::setAgentTarget(int, const Vec3&) {}
void NavMesh::stopAgent(int) {}
void NavMesh::setAgentMaxSpeed(int, float) {}
void NavMesh::updateCrowd(float) {}
Vec3 NavMesh::agentVelocity(int) const {
    return Vec3(0);
}
void NavMesh::placeAgent(int, const Vec3&) {}
int NavMesh::agentCount() const {
    return 0;
}

NavMesh* navigation() {
    static const bool said = [] {
        Log::warning("No navigation meshes in this build (Recast and Detour are not built in)");
        return true;
    }();
    (void)said;
    return nullptr;
}
NavMesh* builtNavigation() {
    return nullptr;
}
void setNavigationLayers(int) {}
void invalidateNavigation() {}

} // namespace engine
