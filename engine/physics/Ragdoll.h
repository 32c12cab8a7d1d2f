#pragma once
// A body gone limp: capsules joined by cone-twist joints (shoulders, hips, neck, waist) and hinges
// (elbows, knees), simulated in the running world. The parts meet only the solid colliders that
// nothing simulates (walls, stairs, ground), never characters, thrown things or triggers, and are
// seen by no ray or overlap query. The joints' limits are centred on the pose the parts start in.
#include "engine/core/Math.h"

#include <memory>
#include <vector>

namespace engine {

class PhysicsWorld;

struct RagdollPart {
    Vec3 from{0}, to{0}; // the capsule's axis in the world; `from` is the joint with the parent
    float radius = 0.05f;
    float mass = 1; // kilograms
    int parent = -1; // the part it hangs from, earlier in the list; -1 for the root
    bool hinge = false; // bends about `axis` only
    Vec3 axis{1, 0, 0}; // a hinge's axis in the world
    float swing = 0.5f; // radians either way from the start: a cone joint's swing, a hinge's bend
    float twist = 0.3f; // radians either way about the part's axis (cone joints)
    Vec3 velocity{0}; // metres a second at the start
};

class Ragdoll {
  public:
    // Adds the parts to `world`; solid colliders on a layer of `ignoreLayers` (a bit a layer) are
    // passed through.
    Ragdoll(PhysicsWorld& world, const std::vector<RagdollPart>& parts, int ignoreLayers);
    ~Ragdoll();
    Ragdoll(const Ragdoll&) = delete;
    Ragdoll& operator=(const Ragdoll&) = delete;

    size_t size() const;
    // How far part `i` has moved since the start, as a world-space transform (a bone that rode on
    // the part is now at `moved(i) * where it was`).
    Mat4 moved(size_t i) const;
    // The centre of part `i` in the world.
    Vec3 center(size_t i) const;
    // Every part has come to rest (the simulation put them to sleep).
    bool resting() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
