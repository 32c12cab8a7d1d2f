/*
 * Loads the body's model on demand, remembering the path first so a failure isn't retried every
 * call.
 */
#include "engine/anim/SkinnedBody.h"

#include "engine/anim/ModelFile.h"

namespace engine {

const ModelRef& SkinnedBody::modelData() {
    if (loaded_ != model) {
        loaded_ = model;
        model_ = model.empty() ? nullptr : loadModel(model);
        skin.clear();
    }
    return model_;
}

} // namespace engine
