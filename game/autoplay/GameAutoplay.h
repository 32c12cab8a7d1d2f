#pragma once
// The game playing itself under --autoplay, the whole loop a player goes through: it answers the
// consent prompt, buys a weapon in the store when the cash allows, picks a mission set and the
// next unlocked mission, fights it with the shooter's AutoPilot, and from the end panel goes on to
// the next mission or back to the menu. It taps only buttons that are on screen, at a player's
// pace, and reads what a player sees. One line per mission goes to standard output, and after
// `--autoplay-missions` missions a summary, then the game ends.
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

#include <chrono>
#include <set>
#include <string>

namespace shooter {
class AutoPilot;
class Enemy;
} // namespace shooter

class GameAutoplay : public engine::Component {
  public:
    static inline GameAutoplay* instance = nullptr;

    int missions = 3;          // missions to play before the summary
    float tapInterval = 0.35f; // real seconds between two taps
    double missionLimit = 600; // game seconds before a mission that goes nowhere is abandoned

    int played() const { return played_; }
    int won() const { return won_; }

    static void reflect(engine::Reflect<GameAutoplay>& r) {
        r.field("missions", &GameAutoplay::missions)
            .range(0, 100000, "count")
            .field("tapInterval", &GameAutoplay::tapInterval)
            .range(0, 10, "s")
            .field("missionLimit", &GameAutoplay::missionLimit)
            .range(0, 86400, "s");
    }

  protected:
    void awake() override;
    void onDestroy() override;
    void update() override;

  private:
    void splash();
    void menu();
    bool shop();
    void mission();
    void beginMission();
    void endMission(const std::string& outcome);
    void countKills();
    // Taps the shown button bound to `method` (with `arg`), no sooner than tapInterval after the last.
    bool tap(const char* method, const engine::ActionArg& arg = {});

    std::string scene_;
    double nextTap_ = 0;
    int played_ = 0, won_ = 0, lost_ = 0;
    long long cashAtStart_ = 0;
    std::chrono::steady_clock::time_point began_;
    // The mission in play.
    bool inMission_ = false, reported_ = false, objectiveClosed_ = false;
    std::string set_, level_;
    long long cashBefore_ = 0;
    double startedAt_ = 0;
    int kills_ = 0, heads_ = 0;
    // What the fight cost and took: hit points lost (summed over every hit, so health picked up
    // does not hide it) and shots and throws of every weapon.
    float damageTaken_ = 0, lastHitPoints_ = -1;
    int shotsAtStart_ = 0;
    int shotsFired() const;
    void watchPlayer();
    std::set<shooter::Enemy*> living_;
    engine::ObjectRef missionManager_; // the mission being played: empty once its scene is gone
    engine::ObjectRef pilotObject_;
    shooter::AutoPilot* pilot() const;
    // The menu visit.
    int menuStep_ = 0;
    int storeTurns_ = 0;
    bool wonLast_ = false;
    std::string nextSet_ = "GamePlay";
};
