#pragma once
// Ticks the mission list's completed missions: the child "Tick" of each level button up to the unlock
// progress (missions 1 to LevelCompleteByUser have been won). Looked at again whenever the progress
// changes, as the mission-unlock reward raises it while the list is open.
#include "engine/core/Reflection.h"

class CompletedMissionTicks : public engine::Component {
  public:
    engine::ObjectRef content; // the level buttons' parent

    void Refresh();

    static void reflect(engine::Reflect<CompletedMissionTicks>& r) {
        r.field("content", &CompletedMissionTicks::content).action("Refresh", &CompletedMissionTicks::Refresh);
    }

  protected:
    void onEnable() override { Refresh(); }
    void update() override;

  private:
    int shownProgress_ = -1;
    int frames_ = 0;
};
