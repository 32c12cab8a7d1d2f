#include "game/data/GameData.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"

GSA_COMPONENT(GameData);

void GameData::awake() {
    engine::registerSingleton(instance, this);
}

void GameData::onDestroy() {
    if (instance == this) instance = nullptr;
}

LevelDataType::LevelInformation& GameData::getSelectedLevelInformation(int _levelNo) {
    if (_levelNo < 0 || static_cast<size_t>(_levelNo) >= allLevelInformation.size()) {
        engine::Log::error("Level catalogue has no mission at index {}", _levelNo);
        static LevelDataType::LevelInformation empty;
        empty = {};
        return empty;
    }
    return allLevelInformation[static_cast<size_t>(_levelNo)];
}
