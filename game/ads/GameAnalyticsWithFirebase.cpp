#include "game/ads/GameAnalyticsWithFirebase.h"

#include "engine/core/Objects.h"

GSA_COMPONENT(GameAnalyticsWithFirebase);

void GameAnalyticsWithFirebase::awake() {
    engine::registerSingleton(instance, this);
}

void GameAnalyticsWithFirebase::onDestroy() {
    if (instance == this) instance = nullptr;
}

// Events are named at their call sites; none of them is kept or leaves the device.
void GameAnalyticsWithFirebase::LogEvent(const std::string& eventName) {
    if (observer) observer(eventName);
}
