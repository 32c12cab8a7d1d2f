#pragma once
// Kill feedback: the panel that shows "Head Shot" or "Body Shot" with the kill's points. The enemy
// death hook fills and shows it; HitControler (bound by the scene) hides it again.
#include "engine/core/Reflection.h"

#include <string>

namespace engine::ui {
class Text;
}

class HitAnalyser : public engine::Component {
  public:
    engine::ObjectRef Obj;
    engine::ComponentRef<engine::ui::Text> hitPointName;
    engine::ComponentRef<engine::ui::Text> scoreValue;

    void OnSetHit(const std::string& HitPoint, int score);
    void DeactiveObj(); // "Deactive", like "HitControler" below: the names the scene files use

    static void reflect(engine::Reflect<HitAnalyser>& r) {
        r.field("Obj", &HitAnalyser::Obj)
            .field("hitPointName", &HitAnalyser::hitPointName)
            .field("scoreValue", &HitAnalyser::scoreValue)
            .action("DeactiveObj", &HitAnalyser::DeactiveObj);
    }

  protected:
    // The panel and both of its labels are in the scene.
    std::string validate() const override;
    void onEnable() override;
};

// On the feedback panel: hides it through its display.
class HitControler : public engine::Component {
  public:
    engine::ComponentRef<HitAnalyser> hitAna;

    void DeactiveObj();

    static void reflect(engine::Reflect<HitControler>& r) {
        r.field("hitAna", &HitControler::hitAna).action("DeactiveObj", &HitControler::DeactiveObj);
    }

  protected:
    std::string validate() const override { return hitAna ? "" : "hitAna: no feedback display to hide"; }
};

// On the feedback panel: a set time after the panel was shown, calls HitControler.DeactiveObj. A
// new kill shows the panel again and starts the time afresh.
class HitPanelTimer : public engine::Component {
  public:
    float showSeconds = 1; // seconds of game time

    static void reflect(engine::Reflect<HitPanelTimer>& r) {
        r.field("showSeconds", &HitPanelTimer::showSeconds).range(0, 60, "s");
    }

  protected:
    void onEnable() override;

  private:
    engine::Routine HideLater();
};
