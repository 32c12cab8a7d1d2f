#pragma once
// Holds the level catalogue for the whole run; the first holder survives scene changes and later
// ones discard themselves.
#include "game/data/LevelInformation.h"

#include "engine/core/Component.h"

#include <vector>

class GameData : public engine::Component {
  public:
    static inline GameData* instance = nullptr;

    std::vector<LevelDataType::LevelInformation> allLevelInformation;

    // The record at a 0-based index (callers pass the mission number minus 1). An index outside
    // the catalogue is logged and gives an empty record instead of reading past the end.
    const LevelDataType::LevelInformation& getSelectedLevelInformation(int _levelNo);

    static void reflect(engine::Reflect<GameData>& r) {
        r.field("allLevelInformation", &GameData::allLevelInformation);
    }

  protected:
    void awake() override;
    void onDestroy() override;
};
