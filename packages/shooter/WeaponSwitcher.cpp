/*
 * Keeps track of which weapon is in hand and holds the carrying object at the player's eyes,
 * facing the aim direction. The weapon list is gathered once, by whichever of awake and start runs
 * first; start then picks the opening weapon, and later changes go through selectWeapon. That
 * method shows the chosen gun, hides the other guns and stamps the time from which switchProgress
 * is computed.
 */
#include "packages/shooter/WeaponSwitcher.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/ShooterSystem.h"
#include "packages/shooter/Weapon.h"

#include <algorithm>

namespace shooter {

using namespace engine;

void WeaponSwitcher::reflect(engine::Reflect<WeaponSwitcher>& r) {
    r.field("firstWeapon", &WeaponSwitcher::firstWeapon)
        .range(0, 64, "index")
        .field("weapons", &WeaponSwitcher::weapons)
        .field("player", &WeaponSwitcher::player)
        .field("switchTime", &WeaponSwitcher::switchTime)
        .range(0, 10, "s")
        .action("nextWeapon", &WeaponSwitcher::nextWeapon);
}

void WeaponSwitcher::collect() {
    if (collected_) return;
    collected_ = true;
    if (weapons.empty()) {
        const auto found = gameObject().getComponentsInChildren<Weapon>();
        weapons.assign(found.begin(), found.end());
    }
    std::erase_if(weapons, [](const ComponentRef<Weapon>& w) { return !w; });
    if (!player && gameObject().parent())
        if (GameObject* p = gameObject().parent()->findChild("FPS Player"))
            player = p->getComponent<FpsPlayer>();
}

void WeaponSwitcher::awake() {
    collect();
}

Weapon* WeaponSwitcher::weaponInSlot(int slot) const {
    // Grenades are passed over even if their slot number matches, and the first match in the list
    // wins.
    for (Weapon* w : weapons)
        if (w && w->slot == slot && !w->as<GrenadeWeapon>()) return w;
    return nullptr;
}

GrenadeWeapon* WeaponSwitcher::grenade() const {
    for (Weapon* w : weapons)
        if (auto* g = w ? w->as<GrenadeWeapon>() : nullptr) return g;
    return nullptr;
}

bool WeaponSwitcher::selectWeapon(int slot) {
    Weapon* next = nullptr;
    if (slot != 0) {
        next = weaponInSlot(slot);
        if (!next || !next->owned) return false;
    }
    // Choosing the gun already held neither sounds nor restarts the raise. During start-up
    // started_ is still false, so switchedAt_ stays far in the past and switchProgress reads 1.
    if (next != current_ && started_) {
        playSound("Switch", transform().position());
        switchedAt_ = Time::time();
    }
    current_ = next;
    // A Weapon on this very object is skipped, since deactivating it would switch off the switcher
    // too.
    for (Weapon* w : weapons)
        if (w && !w->as<GrenadeWeapon>() && &w->gameObject() != &gameObject())
            w->gameObject().setActive(w == current_);
    return true;
}

float WeaponSwitcher::switchProgress() const {
    if (switchTime <= 0) return 1;
    return std::clamp(static_cast<float>((Time::time() - switchedAt_) / switchTime), 0.0f, 1.0f);
}

void WeaponSwitcher::nextWeapon() {
    std::vector<int> slots;
    for (Weapon* w : weapons)
        if (w && w->owned && !w->as<GrenadeWeapon>()) slots.push_back(w->slot);
    if (slots.empty()) return;
    std::sort(slots.begin(), slots.end());
    const int cur = current_ ? current_->slot : 0;
    // With slots 3, 5 and 7, holding 5 gives 7, holding 7 wraps to 3, and empty hands count as 0
    // and give 3.
    auto it = std::upper_bound(slots.begin(), slots.end(), cur);
    selectWeapon(it == slots.end() ? slots.front() : *it);
}

void WeaponSwitcher::start() {
    collect();
    if (!selectWeapon(firstWeapon)) {
        Log::info("No owned weapon in slot {}: starting with none", firstWeapon);
        selectWeapon(0);
    }
    started_ = true;
}

void WeaponSwitcher::lateUpdate() {
    // The weapons are carried in front of the player's eyes.
    if (!player) return;
    transform().setPosition(player->eyePosition());
    transform().setRotation(glm::quatLookAtLH(player->aimDirection(), Vec3(0, 1, 0)));
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::WeaponSwitcher, "WeaponSwitcher");
