#include "game/ads/GameAnalyticsWithFirebase.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"

GSA_COMPONENT(GameAnalyticsWithFirebase);

void GameAnalyticsWithFirebase::awake() {
    // A later copy that is alone on its object takes the object with it, so no empty namesake is
    // left in the scene in front of the surviving one.
    const bool alone = gameObject().components().size() == 1 && gameObject().childCount() == 0;
    engine::registerSingleton(instance, this, alone);
}

void GameAnalyticsWithFirebase::onDestroy() {
    if (instance == this) instance = nullptr;
}

// Events are named at their call sites; none of them is kept or leaves the device.
void GameAnalyticsWithFirebase::LogEvent(const std::string& eventName) {
    if (observer) observer(eventName);
}

void GameAnalyticsWithFirebase::logIfPresent(const std::string& eventName) {
    if (instance)
        instance->LogEvent(eventName);
    else
        engine::Log::warning("GameAnalyticsWithFirebase missing: event {} skipped", eventName);
}
