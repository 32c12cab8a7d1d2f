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
    engine::Color gunLevelDeactiveColor{0.25f, 0.27f, 0.3f, 1}; // "Deactive" as the menu scene names it
    std::vector<weaponDataType::WeaponInformation> WeaponOrder;
    // Beside the specified labels: each button says what it costs ("UPGRADE 400"), the level marker
    // has its number ("LEVEL 1 / 3"), an owned weapon says so, and the gun's figures are shown.
    engine::ComponentRef<engine::ui::Text> buyLabel;
    engine::ComponentRef<engine::ui::Text> upgradeLabel;
    engine::ComponentRef<engine::ui::Text> levelLabel;
    engine::ObjectRef ownedMark;
    engine::ComponentRef<engine::ui::Text> damageText;
    engine::ComponentRef<engine::ui::Text> fireRateText;
    engine::ComponentRef<engine::ui::Text> magazineText;
    engine::ComponentRef<engine::ui::Text> rangeText;

    // "LEVEL 2 / 3"; past the last upgrade "LEVEL 3 / 3  MAX".
    static std::string LevelLabel(int level);
    // A fire rate as shown: "10/s", "1.2/s".
    static std::string RateLabel(float shotsPerSecond);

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
            .field("buyLabel", &WeaponSystem::buyLabel)
            .field("upgradeLabel", &WeaponSystem::upgradeLabel)
            .field("levelLabel", &WeaponSystem::levelLabel)
            .field("ownedMark", &WeaponSystem::ownedMark)
            .field("damageText", &WeaponSystem::damageText)
            .field("fireRateText", &WeaponSystem::fireRateText)
            .field("magazineText", &WeaponSystem::magazineText)
            .field("rangeText", &WeaponSystem::rangeText)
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
    void showFigures(const weaponDataType::WeaponInformation& w, bool owned, int level);
};
