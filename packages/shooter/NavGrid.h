#pragma once
// A walking map for bots, learnt from the physics world: the ground is cut into square cells, a
// cell is walkable when there is ground under it and nothing solid at body height, and paths go
// cell to cell (eight neighbours, no corner cutting, small steps up, drops of a few metres down). Cells are
// probed the first time a search reaches them, so a path costs only the area it explores. A step between two
// cells is also checked for a thin wall (a fence, a rail) standing between their centres.
#include "engine/core/Math.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
}

namespace shooter {

class NavGrid {
  public:
    // `origin` is a point on the ground the grid is centred on (the player's feet); `ignore` is the
    // body that walks it (its own colliders never block it).
    NavGrid(const engine::Vec3& origin, const engine::GameObject* ignore, float cellSize = 1.0f,
            int halfExtent = 250);

    // Waypoints on the ground from `from` to `to` (the last one is `to` itself), or empty when no
    // path was found within `maxExpansions` cells. A blocked goal cell is replaced by the nearest
    // walkable cell around it.
    std::vector<engine::Vec3> findPath(const engine::Vec3& from, const engine::Vec3& to,
                                       int maxExpansions = 30000);
    bool walkable(const engine::Vec3& at);
    int probedCells() const { return static_cast<int>(cells_.size()); }

  private:
    struct Cell {
        bool walkable = false;
        float height = 0;
        uint8_t stepsKnown = 0; // one bit per neighbour direction: checked
        uint8_t stepsOpen = 0;  // and nothing solid between the two centres
    };
    struct Key {
        int x, z;
    };
    static int64_t pack(int x, int z) { return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(z); }
    Key keyOf(const engine::Vec3& p) const;
    engine::Vec3 centre(Key k) const;
    const Cell& probe(Key k);
    bool stepOpen(Key from, Key to);
    bool inside(Key k) const;

    engine::Vec3 origin_;
    const engine::GameObject* ignore_;
    float cell_;
    int half_;
    std::unordered_map<int64_t, Cell> cells_;
};

} // namespace shooter
