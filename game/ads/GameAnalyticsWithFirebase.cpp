#include "game/ads/GameAnalyticsWithFirebase.h"

#include "engine/core/Objects.h"

GSA_COMPONENT(GameAnalyticsWithFirebase);

void GameAnalyticsWithFirebase::awake() {
    engine::registerSingleton(instance, this);
}

void GameAnalyticsWithFirebase::onDestroy() {
    if (instance == this) instance = nullptr;
}

void GameAnalyticsWithFirebase::LogEvent(const std::string&) {}
