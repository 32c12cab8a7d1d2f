/*
 * Builds a walkable polygon mesh with Recast from triangles or from the physics world's static
 * boxes, and answers path, reachability and random point queries on it with Detour. Those queries
 * first snap their start to the mesh through Impl::nearest, and fail when no polygon is in reach.
 * The same mesh carries a Detour crowd, whose agents are handed out as CrowdAgent and move when
 * updateCrowd runs. At the end, one system keeps the running scene's mesh: it is built at the
 * first navigation() call and dropped on a scene change, on new layers or on request.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr int kMaxPolys = 512;      // polygons along one path
constexpr int kMaxAgents = 96;      // soldiers in one level, with room to spare
constexpr unsigned short kWalk = 1; // the one polygon flag: walkable ground

// Owns the intermediate Recast objects, so an early return in fromTriangles frees what was built
// so far; the free functions accept null.
struct RecastParts {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* mesh = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(mesh);
        rcFreePolyMeshDetail(detail);
    }
};

void appendBox(const PhysicsWorld::SolidBox& b, std::vector<Vec3>& v, std::vector<int>& t) {
    const int base = static_cast<int>(v.size());
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 6 is (-1, 1, 1) before
        // scaling.
        const Vec3 corner((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        v.push_back(b.center + b.rotation * (corner * b.halfExtents));
    }
    // Faces listed counter-clockwise seen from outside (Recast takes the normal from the winding,
    // so a top face counts as ground).
    static const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                    {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        // Each quad is split along a diagonal with the winding kept: the top face 2, 6, 7, 3 of a
        // second box (base 8) becomes 10, 14, 15 and 10, 15, 11.
        t.insert(t.end(), {base + f[0], base + f[1], base + f[2]});
        t.insert(t.end(), {base + f[0], base + f[2], base + f[3]});
    }
}

} // namespace

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    int agents = 0;
    // The crowd and the query point into the mesh, so the mesh goes last.
    ~Impl() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    // Returns 0 when nothing is in reach, and out is meaningful only for a non-zero result. The
    // search box reaches twice as far vertically: a reach of 2 looks 2 metres sideways and 4 up
    // and down.
    dtPolyRef nearest(const Vec3& p, float reach, float* out) const {
        const float ext[3] = {reach, reach * 2, reach};
        dtPolyRef ref = 0;
        float pt[3] = {p.x, p.y, p.z};
        if (dtStatusFailed(query->findNearestPoly(pt, ext, &filter, &ref, out))) return 0;
        return ref;
    }
};

// self_ holds the lasting strong reference to this pointer; agents keep weak copies, which expire
// when the mesh is destroyed.
NavMesh::NavMesh() : self_(std::make_shared<NavMesh* const>(this)) {}
NavMesh::~NavMesh() = default;

// Returns null for empty input, for a failed build step and when nothing walkable is left. Indices
// come in threes, and a remainder is ignored: 7 indices make 2 triangles.
std::unique_ptr<NavMesh> NavMesh::fromTriangles(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                                                const NavMeshSettings& s) {
    if (vertices.empty() || triangles.size() < 3) return nullptr;
    const int nv = static_cast<int>(vertices.size());
    const int nt = static_cast<int>(triangles.size() / 3);
    std::vector<float> verts(vertices.size() * 3);
    for (size_t i = 0; i < vertices.size(); ++i) {
        verts[i * 3] = vertices[i].x;
        verts[i * 3 + 1] = vertices[i].y;
        verts[i * 3 + 2] = vertices[i].z;
    }
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Recast wants these in whole cells. Height and radius round up and climb rounds down, which
    // errs towards more clearance and lower steps: a radius of 0.5 with 0.3 cells gives 2, a climb
    // of 0.5 with 0.2 cells gives 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12 / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = s.cellSize * 6;
    cfg.detailSampleMaxError = s.cellHeight;
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight; // headroom above the highest surface
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    RecastParts r;
    r.solid = rcAllocHeightfield();
    if (!r.solid || !rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    // Area 0 is unwalkable; the next call marks the triangles flat enough for the slope limit.
    // Steep ones keep 0 but are still rasterized, so they block the way.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, triangles.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, triangles.data(), areas.data(), nt, *r.solid,
                              cfg.walkableClimb))
        return nullptr;
    // This filter lets low obstacles be stepped on, and has to run before the other two, or it
    // could bring back spans they had ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);
    r.compact = rcAllocCompactHeightfield();
    if (!r.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.compact))
        return nullptr;
    // Not needed past this point; the null keeps RecastParts from freeing it again.
    rcFreeHeightField(r.solid);
    r.solid = nullptr;
    // Pulls the walkable area in by the agent's radius, so a path along an edge leaves room for
    // the body. The regions below must be built from the shrunken area.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.compact)) return nullptr;
    if (!rcBuildDistanceField(&ctx, *r.compact)) return nullptr;
    if (!rcBuildRegions(&ctx, *r.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;
    r.contours = rcAllocContourSet();
    if (!r.contours || !rcBuildContours(&ctx, *r.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.contours))
        return nullptr;
    r.mesh = rcAllocPolyMesh();
    if (!r.mesh || !rcBuildPolyMesh(&ctx, *r.contours, cfg.maxVertsPerPoly, *r.mesh)) return nullptr;
    r.detail = rcAllocPolyMeshDetail();
    if (!r.detail ||
        !rcBuildPolyMeshDetail(&ctx, *r.mesh, *r.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *r.detail))
        return nullptr;
    if (r.mesh->npolys == 0) return nullptr;
    for (int i = 0; i < r.mesh->npolys; ++i)
        r.mesh->flags[i] = r.mesh->areas[i] == RC_WALKABLE_AREA ? kWalk : 0;

    dtNavMeshCreateParams p;
    std::memset(&p, 0, sizeof(p));
    p.verts = r.mesh->verts;
    p.vertCount = r.mesh->nverts;
    p.polys = r.mesh->polys;
    p.polyAreas = r.mesh->areas;
    p.polyFlags = r.mesh->flags;
    p.polyCount = r.mesh->npolys;
    p.nvp = r.mesh->nvp;
    p.detailMeshes = r.detail->meshes;
    p.detailVerts = r.detail->verts;
    p.detailVertsCount = r.detail->nverts;
    p.detailTris = r.detail->tris;
    p.detailTriCount = r.detail->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    rcVcopy(p.bmin, r.mesh->bmin);
    rcVcopy(p.bmax, r.mesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // Everything p points at is copied into data, so r may be freed afterwards.
    if (!dtCreateNavMeshData(&p, &data, &size)) return nullptr;

    std::unique_ptr<NavMesh> nav(new NavMesh());
    nav->settings_ = s;
    nav->impl_ = std::make_unique<Impl>();
    Impl& m = *nav->impl_;
    m.mesh = dtAllocNavMesh();
    if (!m.mesh || dtStatusFailed(m.mesh->init(data, size, DT_TILE_FREE_DATA))) {
        if (!m.mesh) dtFree(data);
        return nullptr;
    }
    m.query = dtAllocNavMeshQuery();
    if (!m.query || dtStatusFailed(m.query->init(m.mesh, 4096))) return nullptr;
    m.filter.setIncludeFlags(kWalk);
    m.filter.setExcludeFlags(0);
    m.crowd = dtAllocCrowd();
    if (!m.crowd || !m.crowd->init(kMaxAgents, 1.0f, m.mesh)) return nullptr;
    // Slot 0 is the avoidance profile addAgent selects; the getter returns a read-only pointer, so
    // the profile is copied, changed and set back.
    dtObstacleAvoidanceParams avoid = *m.crowd->getObstacleAvoidanceParams(0);
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    m.crowd->setObstacleAvoidanceParams(0, &avoid);
    return nav;
}

std::unique_ptr<NavMesh> NavMesh::fromPhysics(const Vec3& centre, float halfExtent, int layerMask,
                                              const NavMeshSettings& settings) {
    PhysicsWorld* world = physicsWorld();
    if (!world) return nullptr;
    std::vector<Vec3> verts;
    std::vector<int> tris;
    for (const auto& box : world->staticSolids()) {
        if (!(layerMask & (1 << box.layer))) continue;
        // Boxes are chosen by their centre alone, in x and z: with a half extent of 400, one
        // centred at x 410 is left out even if it reaches inside.
        if (std::abs(box.center.x - centre.x) > halfExtent || std::abs(box.center.z - centre.z) > halfExtent) continue;
        appendBox(box, verts, tris);
    }
    return fromTriangles(verts, tris, settings);
}

int NavMesh::polygonCount() const {
    int n = 0;
    const dtNavMesh* mesh = impl_->mesh;
    for (int i = 0; i < mesh->getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh->getTile(i); tile && tile->header) n += tile->header->polyCount;
    return n;
}

std::optional<Vec3> NavMesh::nearestPoint(const Vec3& p, float reach) const {
    float out[3];
    if (!impl_->nearest(p, reach, out)) return std::nullopt;
    return Vec3(out[0], out[1], out[2]);
}

std::vector<Vec3> NavMesh::findPath(const Vec3& from, const Vec3& to) const {
    Impl& m = *impl_;
    float a[3], b[3];
    const dtPolyRef start = m.nearest(from, 2, a);
    const dtPolyRef end = m.nearest(to, 4, b);
    if (!start || !end) return {};
    // A goal well away from any walkable ground (inside a closed room) has no walk.
    const float goal[3] = {to.x, to.y, to.z};
    // The goal may snap up to 4 metres sideways, so this compares squared horizontal distance: 1
    // away passes (1 against 2.25), 2 away fails (4).
    if (dtVdist2DSqr(b, goal) > 1.5f * 1.5f) return {};
    dtPolyRef polys[kMaxPolys];
    int count = 0;
    if (dtStatusFailed(m.query->findPath(start, end, a, b, &m.filter, polys, &count, kMaxPolys)) || count == 0)
        return {};
    // A partial path (the goal is on another island) stops at the nearest reachable polygon, when
    // that is within a metre of the goal: not the ground under a platform overhead.
    if (polys[count - 1] != end) {
        float closest[3];
        if (dtStatusFailed(m.query->closestPointOnPoly(polys[count - 1], b, closest, nullptr))) return {};
        if (dtVdistSqr(closest, b) > 1.0f) return {};
        // The straightened path must end on the last polygon found, not at the unreachable goal.
        dtVcopy(b, closest);
    }
    float straight[kMaxPolys * 3];
    int n = 0;
    if (dtStatusFailed(
            m.query->findStraightPath(a, b, polys, count, straight, nullptr, nullptr, &n, kMaxPolys, 0)))
        return {};
    std::vector<Vec3> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        out.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return out;
}

// -1 means no path, so 0 remains a valid length. Corners (0, 0, 0), (3, 0, 0) and (3, 0, 4) give 3
// + 4 = 7.
float NavMesh::pathLength(const Vec3& from, const Vec3& to) const {
    const auto path = findPath(from, to);
    if (path.empty()) return -1;
    float len = 0;
    for (size_t i = 1; i < path.size(); ++i)
        len += glm::length(path[i] - path[i - 1]);
    return len;
}

// Casts a ray along the mesh surface, ignoring the goal's height. t is the share of the way
// covered before a wall, so 0.4 means blocked at 40 percent and the answer is false.
bool NavMesh::straightWalk(const Vec3& from, const Vec3& to) const {
    Impl& m = *impl_;
    float a[3];
    const dtPolyRef start = m.nearest(from, 2, a);
    if (!start) return false;
    const float b[3] = {to.x, to.y, to.z};
    float t = 0, normal[3];
    dtPolyRef polys[kMaxPolys];
    int count = 0;
    if (dtStatusFailed(m.query->raycast(start, a, b, &m.filter, &t, normal, polys, &count, kMaxPolys))) return false;
    return t >= 1.0f; // FLT_MAX when nothing was hit
}

std::optional<Vec3> NavMesh::randomPointAround(const Vec3& centre, float radius, float (*random)()) const {
    Impl& m = *impl_;
    float c[3];
    const dtPolyRef start = m.nearest(centre, 2, c);
    if (!start) return std::nullopt;
    dtPolyRef ref = 0;
    float pt[3];
    // The circle limits which polygons are considered, not the point itself, so the result can lie
    // somewhat outside radius. random must return values from 0 up to 1.
    if (dtStatusFailed(m.query->findRandomPointAroundCircle(start, c, radius, &m.filter, random, &ref, pt)))
        return std::nullopt;
    return Vec3(pt[0], pt[1], pt[2]);
}

CrowdAgent NavMesh::addAgent(const Vec3& position, float radius, float maxSpeed) {
    Impl& m = *impl_;
    float at[3];
    // The id of -1 makes the agent empty, while self_ still lets mesh() tell which mesh was asked.
    if (!m.nearest(position, 2, at)) return CrowdAgent(self_, -1);
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = radius;
    p.height = settings_.agentHeight;
    p.maxAcceleration = 20;
    p.maxSpeed = maxSpeed;
    // Both ranges scale with size: a radius of 0.5 looks 6 metres around for neighbours and walls,
    // and 15 for shortcuts.
    p.collisionQueryRange = radius * 12;
    p.pathOptimizationRange = radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    const int id = m.crowd->addAgent(at, &p);
    // A full crowd returns -1; counting only real agents keeps agentCount right and lets
    // updateCrowd skip an empty crowd.
    if (id >= 0) ++m.agents;
    return CrowdAgent(self_, id);
}

void NavMesh::removeAgent(int agent) {
    // The active check stops a second removal of the same id from lowering the count twice.
    if (agent < 0 || !impl_->crowd->getAgent(agent) || !impl_->crowd->getAgent(agent)->active) return;
    impl_->crowd->removeAgent(agent);
    --impl_->agents;
}

void NavMesh::setAgentTarget(int agent, const Vec3& target) {
    Impl& m = *impl_;
    if (agent < 0) return;
    float pt[3];
    const dtPolyRef ref = m.nearest(target, 4, pt);
    if (ref) m.crowd->requestMoveTarget(agent, ref, pt);
}

void NavMesh::stopAgent(int agent) {
    if (agent >= 0) impl_->crowd->resetMoveTarget(agent);
}

void NavMesh::setAgentMaxSpeed(int agent, float maxSpeed) {
    if (agent < 0) return;
    const dtCrowdAgent* a = impl_->crowd->getAgent(agent);
    if (!a || !a->active || a->params.maxSpeed == maxSpeed) return;
    dtCrowdAgentParams p = a->params;
    p.maxSpeed = maxSpeed;
    impl_->crowd->updateAgentParameters(agent, &p);
}

void NavMesh::updateCrowd(float dt) {
    if (impl_->agents > 0 && dt > 0) impl_->crowd->update(dt, nullptr);
}

Vec3 NavMesh::agentVelocity(int agent) const {
    const dtCrowdAgent* a = agent >= 0 ? impl_->crowd->getAgent(agent) : nullptr;
    if (!a || !a->active) return Vec3(0);
    return Vec3(a->vel[0], a->vel[1], a->vel[2]);
}

void NavMesh::placeAgent(int agent, const Vec3& position) {
    Impl& m = *impl_;
    dtCrowdAgent* a = agent >= 0 ? m.crowd->getEditableAgent(agent) : nullptr;
    if (!a || !a->active) return;
    const float p[3] = {position.x, position.y, position.z};
    // Along the mesh from where the agent was; a body far off its corridor (pushed, fallen) is put
    // on the mesh point nearest it.
    if (dtVdist2DSqr(p, a->npos) > 4.0f) {
        float at[3];
        const dtPolyRef ref = m.nearest(position, 2, at);
        if (!ref) return;
        a->corridor.reset(ref, at);
        a->boundary.reset();
        dtVcopy(a->npos, at);
        // Resetting the corridor dropped the route, so an agent with a goal asks for it again; the
        // position is copied because the request writes to targetPos itself.
        if (a->targetState == DT_CROWDAGENT_TARGET_VALID) {
            const float target[3] = {a->targetPos[0], a->targetPos[1], a->targetPos[2]};
            m.crowd->requestMoveTarget(agent, a->targetRef, target);
        }
        return;
    }
    // Slides along the surface towards the body; npos takes the corridor's result, not p, so the
    // agent stays on the mesh.
    a->corridor.movePosition(p, m.query, &m.filter);
    dtVcopy(a->npos, a->corridor.getPos());
}

int NavMesh::agentCount() const {
    return impl_->agents;
}

// ---- The running scene's mesh ----

namespace {

int navigationLayers = Physics::kDefaultRaycastLayers;

// Keeps the mesh of the scene in play; a scene change drops it, and the next query builds anew.
class Navigation : public System {
  public:
    static inline Navigation* current = nullptr;
    explicit Navigation(Runtime& rt) : rt_(rt) { current = this; }
    ~Navigation() override {
        if (current == this) current = nullptr;
    }
    void sceneUnloading(Scene&) override { invalidate(); }
    // Destroying the mesh also empties its CrowdAgents, and raw pointers got earlier from
    // navigation() are no longer valid.
    void invalidate() {
        mesh_.reset();
        built_ = false;
    }
    NavMesh* mesh() {
        if (!built_) {
            // Set before building, so a scene with nothing walkable is tried once and not at every
            // query.
            built_ = true;
            mesh_ = NavMesh::fromPhysics(Vec3(0), 400, navigationLayers);
            if (!mesh_) Log::info("No navigation mesh for scene \"{}\": nothing walkable", rt_.activeScene().name());
        }
        return mesh_.get();
    }

    // Null until mesh() has built one; asking here does not start a build.
    NavMesh* built() const { return mesh_.get(); }

  private:
    Runtime& rt_;
    std::unique_ptr<NavMesh> mesh_;
    bool built_ = false;
};

GSA_REGISTER_SYSTEM(Navigation, 60);

} // namespace

NavMesh* navigation() {
    return Navigation::current ? Navigation::current->mesh() : nullptr;
}

NavMesh* builtNavigation() {
    return Navigation::current ? Navigation::current->built() : nullptr;
}

void setNavigationLayers(int layerMask) {
    if (navigationLayers != layerMask) {
        // Kept even with no system running, so a later one builds with it.
        navigationLayers = layerMask;
        if (Navigation::current) Navigation::current->invalidate();
    }
}

void invalidateNavigation() {
    if (Navigation::current) Navigation::current->invalidate();
}

} // namespace engine
