/*
 * Shows a kill's label and points on a panel whose activation starts a HitPanelTimer, which after
 * showSeconds goes through HitControler back to HitAnalyser to hide it.
 */
#include "game/mission/HitAnalyser.h"

#include "engine/ui/Text.h"

GSA_COMPONENT(HitAnalyser);
GSA_COMPONENT(HitControler);
GSA_COMPONENT(HitPanelTimer);

std::string HitAnalyser::validate() const {
    if (!Obj) return "Obj: no feedback panel";
    if (!hitPointName) return "hitPointName: no label for the kind of kill";
    if (!scoreValue) return "scoreValue: no label for the kill's points";
    return {};
}

void HitAnalyser::onEnable() {
    // Keeps the panel hidden until the first OnSetHit.
    DeactiveObj();
}

void HitAnalyser::OnSetHit(const std::string& HitPoint, int score) {
    if (hitPointName) hitPointName->text = HitPoint;
    if (scoreValue) scoreValue->text = std::to_string(score);
    if (!Obj) return;
    // Showing an already shown panel again restarts its hide timer.
    if (Obj->activeSelf() && Obj->getComponentInChildren<HitPanelTimer>()) Obj->setActive(false);
    Obj->setActive(true);
}

void HitAnalyser::DeactiveObj() {
    if (Obj) Obj->setActive(false);
}

void HitControler::DeactiveObj() {
    if (hitAna) hitAna->DeactiveObj();
}

void HitPanelTimer::onEnable() {
    startRoutine(HideLater());
}

engine::Routine HitPanelTimer::HideLater() {
    co_await engine::WaitForSeconds{showSeconds};
    // The lookup covers this object alone, so a HitControler must sit beside the timer for the
    // delay to end in hiding the panel.
    if (auto* c = gameObject().getComponent<HitControler>()) c->DeactiveObj();
}
