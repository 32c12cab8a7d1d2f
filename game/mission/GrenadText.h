#pragma once
// A label that shows `grenadGui` in plain decimal whenever the number changes. The class and field
// keep the spelling ("Grenad") that the scene files name them by.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

class GrenadText : public engine::Component {
  public:
    static constexpr int kNothingShown = -512;

    int grenadGui = 0;
    bool showMags = true;
    int oldAmmo = kNothingShown;                            // the last value handled
    engine::ComponentRef<engine::ui::Text> uiTextComponent; // the label on this object, taken when enabled

    static void reflect(engine::Reflect<GrenadText>& r) {
        r.field("grenadGui", &GrenadText::grenadGui)
            .range(0, 1000, "count")
            .field("showMags", &GrenadText::showMags)
            .field("oldAmmo", &GrenadText::oldAmmo)
            .range(-1000, 1000, "count")
            .field("uiTextComponent", &GrenadText::uiTextComponent);
    }

  protected:
    void onEnable() override;
    void update() override;
};
