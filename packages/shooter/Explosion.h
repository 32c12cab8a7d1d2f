#pragma once
// Explosions: damage to everything within a radius, pushes to loose bodies, a noise enemies hear,
// and a fireball to see.
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace shooter {

struct Blast {
    float radius = 5; // metres
    float damage = 150; // at the centre; half of it at the edge
    float force = 8;    // velocity change given to rigid bodies at the centre
};

// Every receiver touching the sphere takes damage once (an enemy's body-part zones do not count
// on their own: explosion damage carries no body-part name). Returns the number of receivers hit.
int explode(const engine::Vec3& center, const Blast& blast, engine::GameObject* source);

} // namespace shooter
