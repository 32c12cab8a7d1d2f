#include "game/frontend/LookSensitivityApplier.h"

#include "game/frontend/GameOptions.h"

#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/GameBoundary.h"

#include "engine/core/Objects.h"
#include "engine/prefs/Prefs.h"

namespace frontend {

void LookSensitivityApplier::afterUpdate() {
    // Looks for the player only when the scene changed or its player went, not every frame.
    const engine::Scene* scene = &rt_.activeScene();
    if (scene == scene_ && !(hadPlayer_ && !player_)) return;
    scene_ = scene;
    auto* player = engine::findObjectOfType<shooter::FpsPlayer>();
    player_ = engine::ObjectRef(player ? &player->gameObject() : nullptr);
    hadPlayer_ = player != nullptr;
    if (player && engine::Prefs::HasKey(GameOptions::LookSensitivityKey))
        shooter::setLookSensitivity(*player, GameOptions::lookSensitivity());
    if (player && engine::Prefs::HasKey(GameOptions::AimAssistKey))
        shooter::setAimAssist(*player, GameOptions::aimAssist());
}

} // namespace frontend

// After the frame's handlers, so a player created this frame is found before its first look.
GSA_REGISTER_SYSTEM(frontend::LookSensitivityApplier, 900);
