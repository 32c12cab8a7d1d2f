#pragma once
// The weapon store: pages through the store list, buys a weapon with cash and upgrades an owned one
// up to level 3. Everything it decides is in the preference store, by weapon slot.
#include "game/store/WeaponInformation.h"

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <vector>

class WeaponSystem : public engine::Component {
  public:
    engine::ComponentRef<engine::ui::Text> name;
    engine::ComponentRef<engine::ui::Text> weaponDetail;
    engine::ComponentRef<engine::ui::Image> sprite;
    engine::ComponentRef<engine::ui::Text> price;
    engine::ObjectRef buyButton;
    engine::ObjectRef upgradeButton;
    engine::ObjectRef gunLevel;
    engine::Color gunLevelActiveColor{1, 0.76f, 0.18f, 1};
    engine::Color gunLevelDeactiveColor{0.25f, 0.27f, 0.3f, 1};
    std::vector<weaponDataType::WeaponInformation> WeaponOrder;

    void UpdateWeaponInformation();
    void NextWeapon();
    void PreviousWeapon();
    void BuyWeapon();
    void UpgradeWeapon();

    static void reflect(engine::Reflect<WeaponSystem>& r) {
        r.field("name", &WeaponSystem::name)
            .field("weaponDetail", &WeaponSystem::weaponDetail)
            .field("sprite", &WeaponSystem::sprite)
            .field("price", &WeaponSystem::price)
            .field("buyButton", &WeaponSystem::buyButton)
            .field("upgradeButton", &WeaponSystem::upgradeButton)
            .field("gunLevel", &WeaponSystem::gunLevel)
            .field("gunLevelActiveColor", &WeaponSystem::gunLevelActiveColor)
            .field("gunLevelDeactiveColor", &WeaponSystem::gunLevelDeactiveColor)
            .field("WeaponOrder", &WeaponSystem::WeaponOrder)
            .action("UpdateWeaponInformation", &WeaponSystem::UpdateWeaponInformation)
            .action("NextWeapon", &WeaponSystem::NextWeapon)
            .action("PreviousWeapon", &WeaponSystem::PreviousWeapon)
            .action("BuyWeapon", &WeaponSystem::BuyWeapon)
            .action("UpgradeWeapon", &WeaponSystem::UpgradeWeapon);
    }

  protected:
    void onEnable() override { UpdateWeaponInformation(); }

  private:
    // The position on show; a stored position outside the list shows (and stores) position 0.
    int selectedPosition();
    void turnPage(int step);
    void showMoreCashScreen();
    bool pay(int price);
};
