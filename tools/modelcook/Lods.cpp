#include "tools/modelcook/Lods.h"

#include <meshoptimizer.h>

namespace cook {

using namespace engine;

void buildLods(ModelData& model, const std::vector<LodStep>& steps) {
    auto& vertices = model.vertices;
    model.lods.reserve(steps.size() + 1); // `nearest` stays where it is as levels are added
    std::vector<uint32_t>& nearest = model.lods.front().indices;
    meshopt_optimizeVertexCache(nearest.data(), nearest.data(), nearest.size(), vertices.size());
    const float* positions = &vertices.front().position.x;
    for (const LodStep& step : steps) {
        const size_t target = static_cast<size_t>(static_cast<float>(nearest.size() / 3) * step.share) * 3;
        std::vector<uint32_t> simple(nearest.size());
        float error = 0;
        // A loose error bound: the level is drawn small, and reaching the triangle count matters more.
        simple.resize(meshopt_simplify(simple.data(), nearest.data(), nearest.size(), positions, vertices.size(),
                                       sizeof(SkinVertex), target, 0.05f, 0, &error));
        if (simple.size() < target * 2 && simple.size() >= 3 && simple.size() < model.lods.back().indices.size()) {
            meshopt_optimizeVertexCache(simple.data(), simple.data(), simple.size(), vertices.size());
            model.lods.push_back({step.distance, std::move(simple)});
        }
    }
    // Vertices in the order the nearest level first uses them; the others are remapped alike.
    std::vector<uint32_t> remap(vertices.size());
    const size_t kept = meshopt_optimizeVertexFetchRemap(remap.data(), nearest.data(), nearest.size(), vertices.size());
    std::vector<SkinVertex> ordered(kept);
    for (size_t i = 0; i < vertices.size(); ++i)
        if (remap[i] != ~0u) ordered[remap[i]] = vertices[i];
    for (ModelLod& lod : model.lods)
        for (uint32_t& i : lod.indices)
            i = remap[i];
    vertices = std::move(ordered);
}

} // namespace cook
