#pragma once
// Names the gun in hand for a moment after the player switches to another ("MP5"), on a label in a
// panel that is hidden the rest of the time (the label's own object when there is no panel). The
// gun in hand at the start is not announced.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "packages/shooter/WeaponSwitcher.h"

#include <string>

class WeaponNameFlash : public engine::Component {
  public:
    engine::ComponentRef<shooter::WeaponSwitcher> weapons;
    engine::ComponentRef<engine::ui::Text> label;
    engine::ObjectRef panel;
    float showSeconds = 1.5f; // game time

    // The name shown for a weapon object: its name in capitals.
    static std::string shownName(const std::string& objectName);

    static void reflect(engine::Reflect<WeaponNameFlash>& r) {
        r.field("weapons", &WeaponNameFlash::weapons)
            .field("label", &WeaponNameFlash::label)
            .field("panel", &WeaponNameFlash::panel)
            .field("showSeconds", &WeaponNameFlash::showSeconds)
            .range(0, 10, "s");
    }

  protected:
    void onEnable() override;
    void update() override;

  private:
    void show(bool shown);
    engine::ComponentRef<shooter::Weapon> inHand_;
    bool seen_ = false;
    float left_ = 0;
};
