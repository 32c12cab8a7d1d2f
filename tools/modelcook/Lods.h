#pragma once
// Levels of detail and vertex order for the graphics device's caches (meshoptimizer).
#include "engine/anim/Model.h"

namespace cook {

struct LodStep {
    float share; // of the nearest level's triangles
    float distance; // metres from which it is drawn
};

// Adds a simplified level for each step after the nearest (which `model` holds alone), then orders
// every level's triangles for the vertex cache and the vertices for fetching in the nearest level's order.
void buildLods(engine::ModelData& model, const std::vector<LodStep>& steps);

} // namespace cook
