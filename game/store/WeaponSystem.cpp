/*
 * Runs the weapon store on top of the preference store. The stored position picks an entry of
 * WeaponOrder, and that entry's index, not its position, forms the keys for ownership, level,
 * damage and force. Paging, buying and upgrading each write preferences first and then call
 * UpdateWeaponInformation, which reads them back and redraws everything. The component therefore
 * keeps no copy of the player's progress that could fall out of step.
 */
#include "game/store/WeaponSystem.h"

#include "game/data/StaticKey.h"
#include "game/frontend/Menu.h"
#include "game/frontend/SingletonCalls.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/prefs/Prefs.h"

#include <algorithm>
#include <cmath>

GSA_COMPONENT_NAMED(weaponDataType::WeaponInformation, "WeaponInformation");
GSA_COMPONENT(WeaponSystem);

using engine::Prefs;

namespace {
// Looked up by name at each call; callers must handle null, which is returned when the object or
// its component is missing.
Menu* menu() {
    engine::GameObject* o = engine::find("Menu");
    Menu* m = o ? o->getComponent<Menu>() : nullptr;
    if (!m) engine::Log::warning("Menu missing: the store cannot reach the cash labels");
    return m;
}

// The scene may leave any of these objects unset, so null is simply passed over.
void setShown(engine::GameObject* o, bool shown) {
    if (o) o->setActive(shown);
}

std::string key(std::string_view prefix, int slot) {
    return StaticKey::ForSlot(prefix, slot);
}
} // namespace

int WeaponSystem::selectedPosition() {
    const int p = Prefs::GetInt(StaticKey::LastWeaponSelected, 0);
    if (p >= 0 && p < static_cast<int>(WeaponOrder.size())) return p;
    // A shorter list than when the position was stored: start over at the first weapon.
    engine::Log::warning("Stored weapon position {} is outside the store list; showing the first weapon", p);
    // The repair is stored as well, so later reads start from a valid position.
    Prefs::SetInt(StaticKey::LastWeaponSelected, 0);
    return 0;
}

void WeaponSystem::UpdateWeaponInformation() {
    if (WeaponOrder.empty()) {
        engine::Log::warning("The weapon store has no weapons");
        return;
    }
    const auto& w = WeaponOrder[static_cast<size_t>(selectedPosition())];
    const int k = w.index;
    if (name) name->text = w.name;
    if (weaponDetail) weaponDetail->text = w.weaponDetail;
    if (sprite) sprite->sprite = w.sprite;
    if (price) price->text = std::to_string(w.price);

    const bool owned = Prefs::GetInt(key(StaticKey::HaseWeapon, k), 0) != 0;
    // A weapon with no stored level counts as level 1.
    const int level = Prefs::GetInt(key(StaticKey::Kestrel_Weapon_Level, k), 1);
    setShown(buyButton, !owned);
    // The button shows for an owned weapon at level 1 or 2 and goes away at level 3, the top
    // level.
    setShown(upgradeButton, owned && level <= 2);

    // A marker at the current level, not a fill up to it.
    if (gunLevel)
        for (int i = 1; i <= 3 && i <= gunLevel->childCount(); ++i)
            if (auto* bar = gunLevel->child(i - 1)->getComponent<engine::ui::Image>())
                bar->color = i == level ? gunLevelDeactiveColor : gunLevelActiveColor;

    showFigures(w, owned, level);
    // The cash labels belong to the menu, so they are refreshed through it after each redraw;
    // without a menu the store's own labels are still updated.
    if (auto* m = menu()) m->UpdateCash();
}

std::string WeaponSystem::LevelLabel(int level) {
    constexpr int kTopLevel = 3;
    std::string s = "LEVEL " + std::to_string(level) + " / " + std::to_string(kTopLevel);
    if (level >= kTopLevel) s += "  MAX";
    return s;
}

std::string WeaponSystem::RateLabel(float shotsPerSecond) {
    // Whole numbers as they are, others to one decimal.
    const long tenths = std::lround(std::max(0.0f, shotsPerSecond) * 10);
    // Working in tenths avoids printing a float: 0.75 rounds to 8 tenths and shows "0.8/s", while
    // 10 gives 100 tenths and shows "10/s". A negative rate shows "0/s".
    std::string s = std::to_string(tenths / 10);
    if (tenths % 10 != 0) s += "." + std::to_string(tenths % 10);
    return s + "/s";
}

void WeaponSystem::showFigures(const weaponDataType::WeaponInformation& w, bool owned, int level) {
    // Each label is optional, so a scene without one still gets the others.
    auto set = [](const engine::ComponentRef<engine::ui::Text>& t, const std::string& s) {
        if (t) t->text = s;
    };
    // Buying and upgrading cost the same, so one text serves both buttons.
    const std::string cost = std::to_string(w.price);
    set(buyLabel, "BUY " + cost);
    set(upgradeLabel, "UPGRADE " + cost);
    set(levelLabel, LevelLabel(level));
    setShown(ownedMark, owned);
    set(damageText, std::to_string(Prefs::GetInt(key(StaticKey::Kestrel_Weapon_Damage, w.index), w.damage)));
    set(fireRateText, RateLabel(w.fireRate));
    set(magazineText, std::to_string(w.magazine));
    set(rangeText, std::to_string(w.range) + " m");
}

void WeaponSystem::turnPage(int step) {
    frontend::clickSound();
    const int count = static_cast<int>(WeaponOrder.size());
    int p = Prefs::GetInt(StaticKey::LastWeaponSelected, 0) + step;
    // Paging wraps at both ends: with five weapons, a step on from position 4 gives 0 and a step
    // back from 0 gives 4.
    if (p > count - 1) p = 0;
    if (p < 0) p = count - 1;
    Prefs::SetInt(StaticKey::LastWeaponSelected, p);
    UpdateWeaponInformation();
}

void WeaponSystem::NextWeapon() {
    turnPage(+1);
}

void WeaponSystem::PreviousWeapon() {
    turnPage(-1);
}

void WeaponSystem::showMoreCashScreen() {
    if (auto* m = menu(); m && m->moreCashScreen) m->moreCashScreen->setActive(true);
}

// Takes the weapon's price from the cash; short cash opens the more-cash screen and takes nothing.
bool WeaponSystem::pay(int price) {
    // Cash equal to the price is enough: 400 pays for a price of 400 and leaves 0. The callers
    // open a PrefsTransaction first, so this write is committed together with what was paid for.
    const int cash = Prefs::GetInt(StaticKey::GameCash, 0);
    if (cash < price) {
        showMoreCashScreen();
        return false;
    }
    Prefs::SetInt(StaticKey::GameCash, cash - price);
    return true;
}

// A purchase is one step: the cash and the owned flag reach the saved state together or not at all.
void WeaponSystem::BuyWeapon() {
    frontend::clickSound();
    if (WeaponOrder.empty()) return;
    // The position is read before the transaction opens, so a repair of a bad stored position is
    // not part of the purchase.
    const auto& w = WeaponOrder[static_cast<size_t>(selectedPosition())];
    {
        engine::PrefsTransaction purchase;
        if (pay(w.price)) Prefs::SetInt(key(StaticKey::HaseWeapon, w.index), 1);
        // Reached after a refused payment too, when no cash or owned flag has been written.
        purchase.commit();
    }
    // Redraws after the commit, so the labels show the saved result.
    UpdateWeaponInformation();
}

void WeaponSystem::UpgradeWeapon() {
    frontend::clickSound();
    if (WeaponOrder.empty()) return;
    const auto& w = WeaponOrder[static_cast<size_t>(selectedPosition())];
    engine::PrefsTransaction upgrade; // the cash and the three upgraded values, all or nothing
    if (pay(w.price)) {
        const std::string levelKey = key(StaticKey::Kestrel_Weapon_Level, w.index);
        const std::string damageKey = key(StaticKey::Kestrel_Weapon_Damage, w.index);
        const std::string forceKey = key(StaticKey::Kestrel_Weapon_Force, w.index);
        // With no stored level the first upgrade counts from 1 and stores 2, matching the default
        // used for display.
        Prefs::SetInt(levelKey, Prefs::GetInt(levelKey, 1) + 1);
        // Each upgrade adds the base value again, so growth is linear: a base of 20 gives 40, then
        // 60. The base in the store list is left as it was.
        Prefs::SetInt(damageKey, Prefs::GetInt(damageKey, w.damage) + w.damage);
        Prefs::SetInt(forceKey, Prefs::GetInt(forceKey, w.force) + w.force);
    }
    upgrade.commit();
    UpdateWeaponInformation();
}
