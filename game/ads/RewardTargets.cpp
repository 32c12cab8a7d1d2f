/*
 * Keeps one callback for the running mission and one for the menu, which reward code calls at
 * payout to reach the current scene's objects.
 */
#include "game/ads/RewardTargets.h"

#include "packages/shooter/FpsPlayer.h"

#include "engine/core/Objects.h"

namespace RewardTargets {

namespace {
engine::Callback<void(MissionPayout&)>& mission() {
    // Built on first use, so registering does not depend on the order in which files initialise
    // their statics.
    static engine::Callback<void(MissionPayout&)> registered;
    return registered;
}
engine::Callback<void()>& menuCash() {
    static engine::Callback<void()> registered;
    return registered;
}
} // namespace

void RegisterMission(engine::Callback<void(MissionPayout&)> describe) {
    mission() = std::move(describe);
}

void RegisterMenuCash(engine::Callback<void()> refresh) {
    menuCash() = std::move(refresh);
}

bool MissionManager(MissionPayout& out) {
    // Cleared first, so a false return leaves null pointers, not an earlier mission's.
    out = {};
    return mission()(out);
}

bool RefreshMenuCash() {
    return menuCash()();
}

shooter::FpsPlayer* ScenePlayer() {
    return engine::findObjectOfType<shooter::FpsPlayer>();
}

} // namespace RewardTargets
