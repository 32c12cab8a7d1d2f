#pragma once
// The analytics logger: every Part logs its named events here; nothing is recorded or sent.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <string>

class GameAnalyticsWithFirebase : public engine::Component {
  public:
    static inline GameAnalyticsWithFirebase* instance = nullptr;

    void LogEvent(const std::string& eventName);

    static void reflect(engine::Reflect<GameAnalyticsWithFirebase>&) {}

  protected:
    void awake() override;
    void onDestroy() override;
};
