/*
 * Finds walking routes with an A* search over a square grid of cells, tested against the physics
 * world only when a search or query first reaches them. findPath asks probe() for a cell's ground
 * and headroom and stepOpen() for the way between two neighbours; both keep their answers in
 * cells_, so later searches on the same grid are cheaper but do not notice geometry that has moved
 * since. Points come back at ground height, in walking order, without the start cell.
 */
#include "packages/shooter/NavGrid.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "packages/shooter/ShooterSystem.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace shooter {

using namespace engine;

namespace {
// The downward ray starts this high above the grid's floor: under a hut's roof, so a bot inside
// walks the floor and not the roof.
constexpr float kProbeAbove = 2.2f;
constexpr float kProbeDepth = 10.0f; // and looks this far down
// With centres 0.5 and 1.1 above the ground, two such spheres cover heights from 0.12 to 1.48,
// clear of a flat floor.
constexpr float kBodyRadius = 0.38f;
constexpr float kMaxStep = 0.55f;
constexpr float kMaxDrop = 5.0f; // jumping down off a ledge is a way, though not back up
// Characters move, and pickups are walked into: neither makes a cell a wall.
constexpr int kBlockingLayers = Physics::kDefaultRaycastLayers & ~(1 << kEnemyLayer);

bool blocks(const Collider* c) {
    const GameObject& o = c->gameObject();
    return !o.compareTag("Usable") && !o.compareTag("Player");
}
} // namespace

NavGrid::NavGrid(const Vec3& origin, const GameObject* ignore, float cellSize, int halfExtent)
    : origin_(origin), ignore_(ignore), cell_(cellSize), half_(halfExtent) {}

// Rounds to the nearest centre; floor rather than a plain cast keeps this right for negative
// offsets: -0.7 with cells of 0.5 gives floor(-0.9) = -1.
NavGrid::Key NavGrid::keyOf(const Vec3& p) const {
    return {static_cast<int>(std::floor((p.x - origin_.x) / cell_ + 0.5f)),
            static_cast<int>(std::floor((p.z - origin_.z) / cell_ + 0.5f))};
}

Vec3 NavGrid::centre(Key k) const {
    return {origin_.x + k.x * cell_, origin_.y, origin_.z + k.z * cell_};
}

bool NavGrid::inside(Key k) const {
    return std::abs(k.x) <= half_ && std::abs(k.z) <= half_;
}

const NavGrid::Cell& NavGrid::probe(Key k) {
    auto [it, fresh] = cells_.try_emplace(pack(k.x, k.z));
    Cell& cell = it->second;
    // A failed cell is kept as well, so the early returns below cost their queries once.
    if (!fresh) return cell;
    const Vec3 c = centre(k);
    QueryOptions opt;
    opt.ignore = ignore_;
    auto ground =
        Physics::raycast(c + Vec3(0, kProbeAbove, 0), Vec3(0, -1, 0), kProbeDepth, kBlockingLayers, opt);
    if (!ground) return cell;
    cell.height = ground->point.y;
    // Body height: the chest and the knees must both be clear.
    for (float up : {0.5f, 1.1f}) {
        for (Collider* hit :
             Physics::overlapSphere(Vec3(c.x, cell.height + up, c.z), kBodyRadius, kBlockingLayers, opt))
            if (blocks(hit)) return cell;
    }
    cell.walkable = true;
    return cell;
}

// Needs two different neighbouring cells, the first already probed: cells_[] would otherwise add a
// blank cell that probe() takes for finished. The answer is stored for this direction only, apart
// from the way back.
bool NavGrid::stepOpen(Key from, Key to) {
    const int dir = (to.x - from.x + 1) * 3 + (to.z - from.z + 1); // 0..8, 4 is the cell itself
    // Skipping the middle packs eight directions into eight bits: (-1, -1) gets bit 0 and (1, 1),
    // number 8, gets bit 7.
    const uint8_t bit = static_cast<uint8_t>(1u << (dir < 4 ? dir : dir - 1));
    Cell& cell = cells_[pack(from.x, from.z)];
    if (cell.stepsKnown & bit) return cell.stepsOpen & bit;
    // Level with the higher of the two cells: a drop's ray passes over the ledge, not into it.
    const float h = std::max(cell.height, probe(to).height);
    const Vec3 a = centre(from), b = centre(to);
    bool open = true;
    QueryOptions opt;
    opt.ignore = ignore_;
    for (float up : {0.5f, 1.1f}) {
        const Vec3 p(a.x, h + up, a.z), q(b.x, h + up, b.z);
        const Vec3 d = q - p;
        const float len = glm::length(d);
        auto hit = Physics::raycast(p, d / len, len, kBlockingLayers, opt);
        if (hit && blocks(hit->collider)) {
            open = false;
            break;
        }
    }
    cell.stepsKnown |= bit; // the map's elements stay put when probe() adds cells
    if (open) cell.stepsOpen |= bit;
    return open;
}

bool NavGrid::walkable(const Vec3& at) {
    const Key k = keyOf(at);
    return inside(k) && probe(k).walkable;
}

std::vector<Vec3> NavGrid::findPath(const Vec3& from, const Vec3& to, int maxExpansions) {
    Key start = keyOf(from);
    Key goal = keyOf(to);
    if (!inside(start) || !inside(goal)) return {};
    // A blocked goal (an enemy in a doorway, a pickup on a crate): aim for the nearest open cell.
    if (!probe(goal).walkable) {
        bool found = false;
        // Squares of growing size, up to three cells out; cells seen in a smaller square come from
        // the cache. Nothing open means no path.
        for (int r = 1; r <= 3 && !found; ++r)
            for (int dx = -r; dx <= r && !found; ++dx)
                for (int dz = -r; dz <= r && !found; ++dz) {
                    Key k{goal.x + dx, goal.z + dz};
                    if (inside(k) && probe(k).walkable) {
                        goal = k;
                        found = true;
                    }
                }
        if (!found) return {};
    }
    struct Node {
        float f;
        int64_t id;
        bool operator>(const Node& o) const { return f > o.f; }
    };
    // The cost of an unobstructed route with diagonals: 3 by 1 cells gives 3 + 0.4142 = 3.4142,
    // one diagonal and two straight steps. It does not overestimate, so the goal's cost is settled
    // when it is popped.
    auto heuristic = [&](Key k) {
        const float dx = std::abs(static_cast<float>(k.x - goal.x));
        const float dz = std::abs(static_cast<float>(k.z - goal.z));
        return std::max(dx, dz) + 0.4142f * std::min(dx, dz);
    };
    std::unordered_map<int64_t, float> cost;
    std::unordered_map<int64_t, int64_t> cameFrom;
    std::priority_queue<Node, std::vector<Node>, std::greater<>> open;
    const int64_t startId = pack(start.x, start.z), goalId = pack(goal.x, goal.z);
    cost[startId] = 0;
    open.push({heuristic(start), startId});
    auto unpack = [](int64_t id) {
        return Key{static_cast<int>(id >> 32), static_cast<int>(static_cast<int32_t>(id))};
    };
    int expansions = 0;
    bool reached = false;
    while (!open.empty() && expansions < maxExpansions) {
        const Node n = open.top();
        open.pop();
        if (n.id == goalId) {
            reached = true;
            break;
        }
        const Key k = unpack(n.id);
        const float g = cost[n.id];
        // A cheaper way pushes a cell again instead of updating its entry, so the older, dearer
        // entry is dropped here; the margin absorbs float rounding.
        if (n.f - heuristic(k) > g + 1e-3f) continue; // a stale entry
        ++expansions;
        const float h = probe(k).height;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) {
                if (!dx && !dz) continue;
                const Key nk{k.x + dx, k.z + dz};
                if (!inside(nk)) continue;
                const Cell& nc = probe(nk);
                // Measured from the current cell, so a step can be one-way: a ledge 2 units high
                // may be dropped from but not climbed.
                const float rise = nc.height - h;
                if (!nc.walkable || rise > kMaxStep || rise < -kMaxDrop) continue;
                // A diagonal needs both cells beside it walkable, or the body would clip the
                // corner.
                if (dx && dz && (!probe({k.x + dx, k.z}).walkable || !probe({k.x, k.z + dz}).walkable))
                    continue;
                if (!stepOpen(k, nk)) continue;
                const float step = (dx && dz) ? 1.4142f : 1.0f;
                const int64_t id = pack(nk.x, nk.z);
                auto it = cost.find(id);
                if (it != cost.end() && it->second <= g + step) continue;
                cost[id] = g + step;
                cameFrom[id] = n.id;
                open.push({g + step + heuristic(nk), id});
            }
    }
    // Running out of expansions looks the same to the caller as no route, and so does a start
    // already in the goal's cell, which yields no points below.
    if (!reached) return {};
    std::vector<Vec3> path;
    for (int64_t id = goalId; id != startId; id = cameFrom[id]) {
        const Key k = unpack(id);
        Vec3 p = centre(k);
        p.y = cells_[id].height;
        path.push_back(p);
    }
    std::reverse(path.begin(), path.end());
    // Ends on the exact spot asked for if its cell is open; after a substituted goal the path ends
    // at that cell's centre.
    if (!path.empty() && probe(keyOf(to)).walkable) path.back() = Vec3(to.x, path.back().y, to.z);
    return path;
}

} // namespace shooter
