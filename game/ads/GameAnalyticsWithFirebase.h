#pragma once
// The analytics logger: the game logs its named events here; nothing is recorded and no analytics
// service is contacted. One logger lives for the whole run (created in the splash scene).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <functional>
#include <string>

class GameAnalyticsWithFirebase : public engine::Component {
  public:
    static inline GameAnalyticsWithFirebase* instance = nullptr;

    void LogEvent(const std::string& eventName);
    // LogEvent on the live logger; without one (a scene opened on its own) a warning says the
    // event was skipped. Every caller in the game logs its events through this.
    static void logIfPresent(const std::string& eventName);

    // Sees every event name passed to LogEvent; only tests set it, the game keeps nothing.
    static inline std::function<void(const std::string&)> observer;

    static void reflect(engine::Reflect<GameAnalyticsWithFirebase>& r) {
        r.action("LogEvent", &GameAnalyticsWithFirebase::LogEvent);
    }

  protected:
    void awake() override;
    void onDestroy() override;
};
