#pragma once
// Draws a cooked model (assets/models/NAME.gsm) skinned on the graphics device: its bones in a
// uniform block, four weights a vertex, the level of detail chosen by distance, casting shadows in
// the pose it stands in. An `Animator` on the same object poses it; without one it stands in its
// bind pose.
//   {"type": "SkinnedMeshRenderer", "model": "models/Soldier.gsm", "color": "#ffffff", "rim": 0.5}
#include "engine/anim/SkinnedBody.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderListed.h"

namespace engine {

class SkinnedMeshRenderer : public RenderListed<SkinnedMeshRenderer, SkinnedBody> {
  public:
    Color color{1, 1, 1, 1}; // multiplies the model's own colours
    float rim = 0; // a light round the outline, as a material's
    bool castShadows = true;
    static void reflect(Reflect<SkinnedMeshRenderer>& r) {
        // The model's path is the body's own member, named here as one of this component's fields.
        r.field("model", static_cast<std::string SkinnedMeshRenderer::*>(&SkinnedBody::model))
            .field("color", &SkinnedMeshRenderer::color)
            .field("rim", &SkinnedMeshRenderer::rim)
            .range(0, 1, "fraction")
            .field("castShadows", &SkinnedMeshRenderer::castShadows);
    }

    // The level of detail last drawn (for tests and the budget).
    int lastLod = 0;
};

} // namespace engine
