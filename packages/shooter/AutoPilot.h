#pragma once
// Plays the player by itself when the game runs with --autoplay (headless play, demos, soak runs).
// It plays like a decent player, from what a player can see: it fights the enemies in its line of
// sight, walks (on the level's navigation mesh, around walls) towards the ones it cannot see, keeps its clip filled,
// fetches health when hurt and a gun when it has none, throws grenades when it carries many or has
// nothing else, stays put and scopes in with a zooming rifle, and walks to a goal when the game
// gives it one. When the fight is over it writes the outcome to the log and, unless a game took
// over (quitWhenDone false), ends the game a moment later. It plays through the player's command,
// as a person's input does (PlayerPilot), and touches nothing else of the player.
#include "engine/core/ComponentRef.h"
#include "engine/core/Reflection.h"
#include "packages/shooter/PlayerCommand.h"

#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace shooter {

class Enemy;
class FpsPlayer;
class Pickup;
class Weapon;

class AutoPilot : public PlayerPilot {
  public:
    float engageRange = 14; // metres: stops walking closer than this when the target is in sight
    float turnRate = 270;   // degrees per second
    float quitDelay = 2;    // real seconds between the end of the fight and quitting
    bool quitWhenDone = true;
    float lowHealth = 45; // hit points: below this it goes for a health pickup when one is left

    // Where to go once no enemy is in sight (an escape goal); the fight ends only when it is reached
    // or the player dies.
    std::optional<engine::Vec3> goal;

    bool finished() const { return finished_; }
    // The player's command for this frame; asked by the player while this pilot is installed.
    PlayerCommand command(FpsPlayer& player, float dt) override;
    bool playerSurvived() const { return survived_; }
    int enemiesDown() const { return down_; }

    static void reflect(engine::Reflect<AutoPilot>& r) {
        r.field("engageRange", &AutoPilot::engageRange)
            .range(0, 1000, "m")
            .field("turnRate", &AutoPilot::turnRate)
            .range(0, 3600, "deg/s")
            .field("quitDelay", &AutoPilot::quitDelay)
            .range(0, 60, "s")
            .field("quitWhenDone", &AutoPilot::quitWhenDone)
            .field("lowHealth", &AutoPilot::lowHealth)
            .range(0, 1000000, "hit points");
    }

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    struct Sighting {
        Enemy* enemy = nullptr;
        float distance = 0;
    };
    void finish(bool playerAlive, int down, int total);
    // This frame's command, step by step: the nearest enemy in sight (null: none), where to walk
    // (nothing: stay), walking there or strafing, out of a grenade's blast, away from a wall.
    const Sighting* lookForTarget(FpsPlayer& player);
    std::optional<engine::Vec3> chooseWalk(FpsPlayer& player, const Sighting* target, const Weapon* weapon,
                                           bool scoped, bool underFire);
    void move(FpsPlayer& player, const std::optional<engine::Vec3>& walkTo, const Sighting* target, bool scoped,
              float dt);
    void stepAwayFromGrenades(const engine::Vec3& pos);
    void unstick(const engine::Vec3& pos, float dt);
    // Ends the fight when the player died, or won with the goal (if any) reached; true once ended.
    bool settle(FpsPlayer* player);
    void senseEnemies(FpsPlayer& player);
    bool inSight(FpsPlayer& player, Enemy& e) const;
    Pickup* nearestPickup(const char* kind, const engine::Vec3& from) const;
    void aimAt(FpsPlayer& player, const engine::Vec3& point, float dt);
    void lookTo(float yawDegrees, float pitchDegrees);
    engine::Vec3 lookDirection() const;
    float aimError(FpsPlayer& player, const engine::Vec3& point) const;
    void walkTowards(FpsPlayer& player, const engine::Vec3& to, float dt, bool faceWay);
    void followPath(FpsPlayer& player, float dt, bool faceWay);
    void watchProgress(const Enemy& target);
    void fight(FpsPlayer& player, Enemy& target, float distance, float dt);
    bool throwGrenade(FpsPlayer& player, const engine::Vec3& at);
    std::optional<engine::Vec3> findCover(FpsPlayer& player, Enemy& threat);
    // Where to go for an enemy out of sight: where he stands, or, when that cannot be walked to
    // (a tower, a ridge), the nearest walkable spot that sees him.
    engine::Vec3 vantagePoint(FpsPlayer& player, Enemy& e);

    // The command being built, and the look it turns the player to (applied before it walks and
    // fires, so moving and aiming are reckoned from the turned look).
    PlayerCommand command_;
    float lookYaw_ = 0, lookPitch_ = 0;
    bool finished_ = false;
    bool survived_ = false;
    int down_ = 0;
    int total_ = 0;
    double quitAt_ = 0;
    double nextSense_ = 0;
    double nextPlan_ = 0;
    double lastThrow_ = -1e9;
    double lastSeenAny_ = -1e9;
    double nextCover_ = 0;
    std::optional<engine::Vec3> cover_;
    std::vector<Sighting> visible_;
    std::vector<Pickup*> pickups_;
    std::minstd_rand random_{7};
    std::vector<engine::Vec3> path_;
    size_t pathIndex_ = 0;
    engine::Vec3 pathTarget_{0};
    engine::Vec3 lastPosition_{0};
    float stuckFor_ = 0;
    float sidestepFor_ = 0;
    float sidestepDirection_ = 1;
    float strafeDirection_ = 1;
    double strafeFlip_ = 0;
    // Progress on the current target: when its hit points have not dropped for a while, the shots
    // are not reaching it (a rail, a crate edge) and the pilot closes in instead of standing.
    engine::ComponentRef<const Enemy> watched_;
    float watchedHitPoints_ = 0;
    double lastProgress_ = 0;
    double closeInUntil_ = -1;
    float lastHitPoints_ = 0;
    double lastHurt_ = -1e9;
    engine::ComponentRef<const Enemy> vantageFor_;
    engine::Vec3 vantage_{0};
    bool vantageNeeded_ = false; // the enemy's own place cannot be walked to
    double vantageUntil_ = 0;
};

} // namespace shooter
