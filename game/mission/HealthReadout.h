#pragma once
// Writes the health bar's number on it ("HEALTH 73") whenever the bar's value changes: whole hit
// points rounded up, so a player still alive never reads 0.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>

class HealthReadout : public engine::Component {
  public:
    engine::ComponentRef<engine::ui::Slider> bar;
    engine::ComponentRef<engine::ui::Text> label;
    std::string caption = "HEALTH";

    static int wholePoints(float hitPoints);

    static void reflect(engine::Reflect<HealthReadout>& r) {
        r.field("bar", &HealthReadout::bar)
            .field("label", &HealthReadout::label)
            .field("caption", &HealthReadout::caption);
    }

  protected:
    void onEnable() override { shown_ = -1; }
    void update() override;

  private:
    int shown_ = -1;
};
