#pragma once
// An enemy soldier: patrols between destinations (or guards his post), notices the player by sight
// and by hearing and alerts the soldiers near him, walks the level's navigation mesh in a crowd
// with the others, takes cover when hurt and comes out to fire, flanks a player who holds one place,
// searches where he last saw the player, and shoots with limited accuracy once he has had time to
// react, never through a wall. It keeps the kill state a game
// reads in its death hook: the alive flag, the last body part hit, the kill's points, and the
// "GameManager" and "HitAnalyser" objects it found at start-up.
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class CharacterController;
}

namespace shooter {

class AnimationParameters;
class CorpseRemoval;
class EnemyDamage;
class FpsPlayer;

// Patrol destinations given to one placed copy of an enemy template: the enemy beside it walks
// them in order when its own list is empty.
class PatrolRoute : public engine::Component {
  public:
    std::vector<engine::ObjectRef> points;
    static void reflect(engine::Reflect<PatrolRoute>& r) { r.field("points", &PatrolRoute::points); }
};

enum class EnemyState { Patrol, Chase, Attack, Cover, Search, Flank, Dead };

// Values of the "AnimState" parameter.
enum AnimState { AnimIdle = 0, AnimWalk = 1, AnimRun = 2, AnimShoot = 3, AnimDead = 10 };

class Enemy : public engine::Component {
  public:
    // Patrol.
    std::vector<engine::ObjectRef> destinations; // when empty: random points around the start
    float nextDestinationPickDistance = 1.5f; // metres
    float patrolRadius = 10; // metres
    float patrolPause = 1.5f; // seconds
    float walkSpeed = 1.8f; // metres per second
    float runSpeed = 3.8f; // metres per second
    float turnSpeed = 360; // degrees per second
    // Senses.
    float sightRange = 35; // metres
    float fieldOfView = 120; // degrees
    float hearingRange = 30; // metres
    float eyeHeight = 1.65f; // metres
    float senseInterval = 0.2f; // seconds
    float forgetTime = 8; // seconds
    // Combat.
    float attackRange = 22; // metres
    float fireInterval = 0.8f; // seconds
    float shotDamage = 6; // hit points
    float accuracy = 0.55f; // chance to hit a standing player at 10 units
    float coverChance = 0.5f;  // share of 1
    float coverTime = 2.5f;    // seconds
    float strafeSpeed = 1.6f;  // metres per second
    float reactionTime = 0.3f; // seconds from first seeing the player to the first shot
    float alertRadius = 15;    // metres: soldiers this near are told where the player is
    float searchTime = 10;     // seconds searching round the last known place before going back
    float flankAfter = 6;      // seconds the player holds one place out of sight before a flank
    engine::ObjectRef muzzleFlash; // shown for a moment after each shot

    // Kill state.
    bool alive = true;
    std::string bodyPart;
    int points = 0; // kill points
    engine::ObjectRef gameManager;
    engine::ObjectRef hitAnalyser;

    EnemyState state() const { return state_; }
    EnemyDamage* damage() const { return damage_; }
    AnimationParameters* animator() const { return animator_; }
    CorpseRemoval* corpseRemoval() const { return corpse_; }
    int shotsFired() const { return shotsFired_; }
    bool seesPlayer() const { return seesPlayer_; }
    engine::Vec3 eyePosition() const;
    // Where his head's hit zone is now (it follows the drawn head), or head height above his feet.
    engine::Vec3 headPosition() const;

    // A sound at a point: an enemy in hearing range goes to look, and tells those near him.
    void hearNoise(const engine::Vec3& at);
    // Told by another soldier where the player is: goes to look (and tells nobody else).
    void receiveAlert(const engine::Vec3& at);
    // The framework's death when no game hook is bound: points (100 for a "Head" kill, else 20 to
    // 69), alive flag off, "AnimState" 10 and a random "Die" trigger, corpse removal on.
    void playDefaultDeath();

    static void reflect(engine::Reflect<Enemy>& r) {
        r.field("destinations", &Enemy::destinations)
            .field("nextDestinationPickDistance", &Enemy::nextDestinationPickDistance)
            .range(0, 100, "m")
            .field("patrolRadius", &Enemy::patrolRadius)
            .range(0, 1000, "m")
            .field("patrolPause", &Enemy::patrolPause)
            .range(0, 60, "s")
            .field("walkSpeed", &Enemy::walkSpeed)
            .range(0, 20, "m/s")
            .field("runSpeed", &Enemy::runSpeed)
            .range(0, 20, "m/s")
            .field("turnSpeed", &Enemy::turnSpeed)
            .range(0, 3600, "deg/s")
            .field("sightRange", &Enemy::sightRange)
            .range(0, 1000, "m")
            .field("fieldOfView", &Enemy::fieldOfView)
            .range(0, 360, "deg")
            .field("hearingRange", &Enemy::hearingRange)
            .range(0, 1000, "m")
            .field("eyeHeight", &Enemy::eyeHeight)
            .range(0, 5, "m")
            .field("senseInterval", &Enemy::senseInterval)
            .range(0, 60, "s")
            .field("forgetTime", &Enemy::forgetTime)
            .range(0, 600, "s")
            .field("attackRange", &Enemy::attackRange)
            .range(0, 1000, "m")
            .field("fireInterval", &Enemy::fireInterval)
            .range(0, 60, "s")
            .field("shotDamage", &Enemy::shotDamage)
            .range(0, 100000, "hit points")
            .field("accuracy", &Enemy::accuracy)
            .range(0, 1, "fraction")
            .field("coverChance", &Enemy::coverChance)
            .range(0, 1, "fraction")
            .field("coverTime", &Enemy::coverTime)
            .range(0, 60, "s")
            .field("strafeSpeed", &Enemy::strafeSpeed)
            .range(0, 20, "m/s")
            .field("reactionTime", &Enemy::reactionTime)
            .range(0, 60, "s")
            .field("alertRadius", &Enemy::alertRadius)
            .range(0, 1000, "m")
            .field("searchTime", &Enemy::searchTime)
            .range(0, 600, "s")
            .field("flankAfter", &Enemy::flankAfter)
            .range(0, 600, "s")
            .field("muzzleFlash", &Enemy::muzzleFlash)
            .field("alive", &Enemy::alive);
    }

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

  private:
    friend class ShooterSystem;
    void sense(FpsPlayer* player);
    bool canSee(FpsPlayer& player) const;
    void patrol(float dt);
    void chase(float dt);
    void attack(float dt, FpsPlayer& player);
    void takeCover(float dt);
    void pickDestination();
    bool findCover(const engine::Vec3& threat);
    void fireAt(FpsPlayer& player);
    void search(float dt);
    void flank(float dt, FpsPlayer* player);
    bool startFlank(FpsPlayer& player);
    // The ground point at `spot` when he can walk there in a straight line (no mesh to plan on).
    std::optional<engine::Vec3> straightWalkTo(const engine::Vec3& spot) const;
    void alertOthers(const engine::Vec3& at);
    // Walks to `target` along the navigation mesh (straight when there is none).
    void navigateTo(const engine::Vec3& target, float speed, float dt);
    void leaveCrowd();
    void moveTowards(const engine::Vec3& target, float speed, float dt, bool face = true);
    void moveBy(const engine::Vec3& horizontal, float dt);
    void faceTowards(const engine::Vec3& point, float dt);
    void setAnim(int value);
    void handleDamage();
    void handleDeath();

    EnemyDamage* damage_ = nullptr;
    AnimationParameters* animator_ = nullptr;
    engine::ObjectRef head_; // the "Head" hit zone
    CorpseRemoval* corpse_ = nullptr;
    engine::CharacterController* controller_ = nullptr;
    EnemyState state_ = EnemyState::Patrol;
    size_t index_ = 0; // place in the system's list
    engine::Vec3 home_{0, 0, 0};
    engine::Vec3 destination_{0, 0, 0};
    int destinationIndex_ = -1;
    double pauseUntil_ = 0;
    double nextSense_ = 0;
    double lastSeen_ = -1e9;
    double nextShot_ = 0;
    double flashUntil_ = 0;
    double stateUntil_ = 0;
    double nextCoverTry_ = 0;
    engine::Vec3 lastKnown_{0, 0, 0};
    engine::Vec3 cover_{0, 0, 0};
    float strafeDir_ = 1;
    double strafeFlip_ = 0;
    float verticalSpeed_ = 0;
    float yaw_ = 0;
    float blocked_ = 0; // seconds spent pushing against a wall on patrol
    int shotsFired_ = 0;
    // The crowd agent on the level's navigation mesh.
    int agent_ = -1;
    const void* agentMesh_ = nullptr;
    engine::Vec3 agentTarget_{1e9f, 0, 0};
    bool navigated_ = false; // walked the mesh this frame
    double sightedAt_ = -1e9; // when the player came into view
    double lastAlert_ = -1e9;
    double searchUntil_ = 0;
    engine::Vec3 searchSpot_{0, 0, 0};
    engine::Vec3 flankSpot_{0, 0, 0};
    double flankUntil_ = 0;
    int anim_ = -1;
    bool seesPlayer_ = false;
};

} // namespace shooter
