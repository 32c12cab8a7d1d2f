#pragma once
// The events file beside a model: {"<Clip>": [{"time": seconds, "name": "footstep"}, ...],
// "_speeds": {"Walk": 1.5, ...}} (glTF has no clip events).
#include "engine/anim/Model.h"

#include <string>

namespace cook {

// Puts the events and loop speeds of `json` into the model's clips; the answer is empty or names
// what is wrong (bad JSON, an unknown clip, a time outside its clip).
std::string applySidecar(const std::string& json, engine::ModelData& model);

} // namespace cook
