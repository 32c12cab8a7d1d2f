#pragma once
// Reads a glTF 2.0 file into a model in the engine's space: glTF is right-handed, the engine
// left-handed with the same +Y up and +Z forward, so X is mirrored (positions, normals, rotations,
// bind matrices) and each triangle's winding turned round.
#include "engine/anim/Model.h"

#include <string>

namespace cook {

// Fills `out` (one vertex list and the nearest level's triangles, the skeleton, every clip sampled
// at `sampleRate`); the answer is empty or says what is wrong.
std::string importGltf(const std::string& path, float sampleRate, engine::ModelData& out);

} // namespace cook
