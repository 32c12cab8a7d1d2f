#pragma once
// The simulation's collision groups, shared by the world and the ragdolls it holds. Plain solid
// colliders never pair with each other, characters meet solid colliders through their movement
// sweeps, and ragdoll parts meet only the solid colliders that nothing simulates.
namespace engine::collision_groups {

enum Group : int { kStatic = 1, kTrigger = 2, kCharacter = 4, kDynamic = 8, kRagdoll = 16 };

} // namespace engine::collision_groups
