#include "game/ads/RewardTargets.h"

#include "packages/shooter/FpsPlayer.h"

#include "engine/core/Objects.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

namespace RewardTargets {

namespace {
engine::Component* componentNamed(engine::GameObject* object, std::string_view type) {
    if (!object) return nullptr;
    for (auto& c : object->components())
        if (!c->isDestroyed() && c->typeName() == type) return c.get();
    return nullptr;
}
} // namespace

engine::GameObject* MissionManagerObject() {
    return engine::find("GameManager");
}

engine::ui::Text* TotalScoreLabel() {
    engine::Component* manager = componentNamed(MissionManagerObject(), "GameManager");
    if (!manager) return nullptr;
    const engine::TypeInfo* type = manager->typeInfo();
    const engine::FieldInfo* field = type->field("totleScoreText");
    if (!field) return nullptr;
    // The label field reads as the path of the object that carries it.
    const engine::Json path = field->write(type->self(manager));
    if (!path.is_string()) return nullptr;
    engine::GameObject* label = engine::find(path.get<std::string>());
    return label ? label->getComponent<engine::ui::Text>() : nullptr;
}

bool RefreshMenuCash() {
    engine::Component* menu = componentNamed(engine::find("Menu"), "Menu");
    return menu && engine::invokeAction(*menu, "UpdateCash");
}

shooter::FpsPlayer* ScenePlayer() {
    return engine::findObjectOfType<shooter::FpsPlayer>();
}

} // namespace RewardTargets
