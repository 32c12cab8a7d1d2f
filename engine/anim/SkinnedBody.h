#pragma once
// What an `Animator` poses: a component holding a cooked model (assets/models/NAME.gsm) and its
// bones' skinning matrices. The renderer's `SkinnedMeshRenderer` is one; the animation side knows
// only this, so it never reaches into the renderer.
#include "engine/anim/Model.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {

class SkinnedBody : public Component {
  public:
    std::string model;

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

  protected:
    void onValidate() override { loaded_ = "\n"; } // a field changed: read the model again

  private:
    ModelRef model_;
    std::string loaded_;
};

} // namespace engine
