/*
 * Registers a start-up function during static initialisation, which later creates the two
 * promotion objects.
 */
#include "game/promotion/AutoRunScript.h"

#include "game/promotion/CheckForUpdate.h"
#include "game/promotion/CrossPromotion.h"
#include "game/promotion/DefaultValues.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {
const engine::StartupHook hook(&AutoRunScript::OnRuntimeMethodLoad);
}

void AutoRunScript::OnRuntimeMethodLoad() {
    // Has to come first: CheckForUpdate builds the catalogue's address from these values in its
    // awake.
    MoreGameKeys::DefaultValues::Initialize();
    engine::GameObject::create("CheckForUpdate")->addComponent<CheckForUpdate>();
    engine::GameObject::create("CrossPromotion")->addComponent<CrossPromotion>();
}
