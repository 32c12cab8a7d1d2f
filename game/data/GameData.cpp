#include "game/data/GameData.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"

GSA_COMPONENT(GameData);

void GameData::awake() {
    // A later copy that is alone on its object takes the object with it, so no empty namesake is
    // left in the scene in front of the surviving one.
    const bool alone = gameObject().components().size() == 1 && gameObject().childCount() == 0;
    engine::registerSingleton(instance, this, alone);
}

void GameData::onDestroy() {
    if (instance == this) instance = nullptr;
}

const LevelDataType::LevelInformation& GameData::getSelectedLevelInformation(int _levelNo) {
    if (_levelNo < 0 || static_cast<size_t>(_levelNo) >= allLevelInformation.size()) {
        engine::Log::error("Level catalogue has no mission at index {}", _levelNo);
        static const LevelDataType::LevelInformation empty;
        return empty;
    }
    return allLevelInformation[static_cast<size_t>(_levelNo)];
}
