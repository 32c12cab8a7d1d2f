/*
 * Swaps the normal and highlighted pictures of two cards by mission name, starting with the first
 * card chosen.
 */
#include "game/frontend/MissionSprites.h"

GSA_COMPONENT(MissionSprites);

namespace {
void setShown(engine::GameObject* o, bool shown) {
    if (o) o->setActive(shown);
}
} // namespace

void MissionSprites::start() {
    for (engine::GameObject* o : std::initializer_list<engine::GameObject*>{
             mission_01_normal, mission_01_Selacted, mission_02_normal, mission_02_Selacted})
        setShown(o, false);
    UpdateMissionFrame("GamePlay");
}

void MissionSprites::UpdateMissionFrame(const std::string& missionName) {
    bool first;
    if (missionName == "GamePlay")
        first = true;
    else if (missionName == "GamePlayNight")
        first = false;
    else
        return;
    // The pictures switch in opposite pairs: "GamePlayNight" makes first false, so card one shows
    // its normal picture and card two its highlighted one.
    setShown(mission_01_normal, !first);
    setShown(mission_01_Selacted, first);
    setShown(mission_02_normal, first);
    setShown(mission_02_Selacted, !first);
}
