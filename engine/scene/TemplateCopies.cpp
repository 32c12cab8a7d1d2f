// Copies of templates made at run time (instantiate): built, resolved and attached like a scene
// file's objects. Registered with the core when the program starts.
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/scene/SceneBuilder.h"

namespace engine {

namespace {

GameObject* copyTemplate(const ObjectTemplate& tmpl, const Vec3& position, const Quat& rotation) {
    try {
        SceneBuilder builder(tmpl.data()->file);
        auto root = builder.buildTemplate(*tmpl.data());
        builder.resolve();
        root->setName(tmpl.name() + "(Clone)");
        root->transform().setLocalPosition(position);
        root->transform().setLocalRotation(rotation);
        SceneBuilder::attach(*Runtime::current().sceneForNewObjects(), {root});
        return root.get();
    } catch (const std::exception& e) {
        Log::error("Template \"{}\" could not be copied: {}", tmpl.name(), e.what());
        return nullptr;
    }
}

const bool registered = (registerTemplateCopier(copyTemplate), true);

} // namespace

} // namespace engine
