#pragma once
// Draws a cooked model (assets/models/NAME.gsm) skinned on the graphics device: its bones in a
// uniform block, four weights a vertex, the level of detail chosen by distance, casting shadows in
// the pose it stands in. An `Animator` on the same object poses it; without one it stands in its
// bind pose.
//   {"type": "SkinnedMeshRenderer", "model": "models/Soldier.gsm", "color": "#ffffff", "rim": 0.5}
#include "engine/anim/Model.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderListed.h"

namespace engine {

class SkinnedMeshRenderer : public RenderListed<SkinnedMeshRenderer> {
  public:
    std::string model;
    Color color{1, 1, 1, 1}; // multiplies the model's own colours
    float rim = 0; // a light round the outline, as a material's
    bool castShadows = true;
    static void reflect(Reflect<SkinnedMeshRenderer>& r) {
        r.field("model", &SkinnedMeshRenderer::model)
            .field("color", &SkinnedMeshRenderer::color)
            .field("rim", &SkinnedMeshRenderer::rim)
            .range(0, 1, "fraction")
            .field("castShadows", &SkinnedMeshRenderer::castShadows);
    }

    // The loaded model (null when the file is missing or bad, which the log says once).
    const ModelRef& modelData();
    // A model made in code instead of the file.
    void setModel(ModelRef m) {
        model_ = std::move(m);
        loaded_ = model;
        skin.clear();
    }
    // The bones' skinning matrices; empty for the bind pose.
    std::vector<Mat4> skin;
    // The level of detail last drawn (for tests and the budget).
    int lastLod = 0;

  protected:
    void onValidate() override { loaded_ = "\n"; } // a field changed: read the model again

  private:
    ModelRef model_;
    std::string loaded_;
};

} // namespace engine
