#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/anim/ModelFile.h"

namespace engine {

const ModelRef& SkinnedMeshRenderer::modelData() {
    if (loaded_ != model) {
        loaded_ = model;
        model_ = model.empty() ? nullptr : loadModel(model);
        skin.clear();
    }
    return model_;
}

} // namespace engine

GSA_COMPONENT_NAMED(engine::SkinnedMeshRenderer, "SkinnedMeshRenderer");
