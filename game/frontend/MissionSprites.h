#pragma once
// The two mission-set cards of the set choice: the chosen card shows its highlighted picture.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <string>

class MissionSprites : public engine::Component {
  public:
    engine::ObjectRef mission_01_normal;
    engine::ObjectRef mission_01_Selacted; // "Selacted" (both sets): the menu scene's field names
    engine::ObjectRef mission_02_normal;
    engine::ObjectRef mission_02_Selacted;

    // "GamePlay" highlights the first card, "GamePlayNight" the second; any other name changes nothing.
    void UpdateMissionFrame(const std::string& missionName);

    static void reflect(engine::Reflect<MissionSprites>& r) {
        r.field("mission_01_normal", &MissionSprites::mission_01_normal)
            .field("mission_01_Selacted", &MissionSprites::mission_01_Selacted)
            .field("mission_02_normal", &MissionSprites::mission_02_normal)
            .field("mission_02_Selacted", &MissionSprites::mission_02_Selacted)
            .action("UpdateMissionFrame", &MissionSprites::UpdateMissionFrame);
    }

  protected:
    void start() override;
};
