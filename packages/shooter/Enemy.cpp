/*
 * Runs a soldier as a state machine: update() lets sense() look for the player at intervals, then
 * carries out one step of the current state. Sight, noise, alerts and hits steer him through the
 * state and through lastKnown_ and lastSeen_, the place and time that chasing, searching and
 * flanking work from. Walking goes through navigateTo(), where the navigation crowd proposes a
 * velocity, moveBy() moves the body, and the crowd is told where the body ended up. Without a mesh
 * he walks straight at his target. Soldiers affect each other through the shooter system: its
 * enemy list carries alerts, and its flanker slot keeps others from setting out while one holds
 * it.
 */
#include "packages/shooter/Enemy.h"

#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "packages/shooter/AnimationParameters.h"
#include "packages/shooter/EnemyDamage.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/ShooterSystem.h"

#include <algorithm>
#include <cmath>

namespace shooter {

using namespace engine;

namespace {
// Sight and shots pass through other enemies.
constexpr int kSightMask = Physics::kDefaultRaycastLayers & ~(1 << kEnemyLayer);

Vec3 flat(Vec3 v) {
    v.y = 0;
    return v;
}

// Detour's random source: [0, 1).
float randomUnit() {
    return Random::range(0.0f, 0.9999f);
}

// Goes down through the children too, so colliders below the root are switched off with it.
void switchOffColliders(GameObject& o) {
    for (Collider* c : o.getComponents<Collider>())
        c->setEnabled(false);
    for (int i = 0; i < o.childCount(); ++i)
        switchOffColliders(*o.child(i));
}
} // namespace

void Enemy::awake() {
    GameObject& o = gameObject();
    damage_ = o.getComponent<EnemyDamage>();
    animator_ = o.getComponentInChildren<AnimationParameters>(true);
    for (BodyPartZone* z : o.getComponentsInChildren<BodyPartZone>(true))
        if (z->gameObject().name() == "Head") {
            head_ = &z->gameObject();
            break;
        }
    corpse_ = o.getComponent<CorpseRemoval>();
    controller_ = o.getComponent<CharacterController>();
    if (damage_) {
        // Bound to this enemy: they are dropped if it goes before its damage component.
        damage_->onDeath.push_back({this, [this] { handleDeath(); }});
        damage_->onDamaged.push_back({this, [this](const Damage& d) {
                                          if (animator_) animator_->reactToHit(d, damage_->lastBodyPart);
                                          handleDamage();
                                      }});
    }
    // faceTowards() writes the whole rotation from yaw_ and canSee() looks along it, so it has to
    // start from the way he was placed, or he would snap round on his first turn.
    yaw_ = toEulerDegrees(transform().rotation()).y;
}

void Enemy::onEnable() {
    shooterSystem().addEnemy(*this);
}
void Enemy::onDisable() {
    leaveCrowd();
    shooterSystem().removeEnemy(*this);
}

// An agent number means something only to the mesh that gave it out. If the mesh has been replaced
// since, the number is just forgotten, because on the new mesh it could be another soldier's.
void Enemy::leaveCrowd() {
    if (agent_ >= 0)
        if (NavMesh* nav = builtNavigation(); nav && nav == agentMesh_) nav->removeAgent(agent_);
    agent_ = -1;
    agentMesh_ = nullptr;
}

void Enemy::start() {
    gameManager = ObjectRef(find("GameManager"));
    hitAnalyser = ObjectRef(find("HitAnalyser"));
    if (destinations.empty())
        if (auto* route = gameObject().getComponent<PatrolRoute>()) destinations = route->points;
    // Must be set before pickDestination(), which falls back to a random spot around home_ when
    // there is no route.
    home_ = transform().position();
    destination_ = home_;
    pickDestination();
    // A random first delay spreads the sight checks of soldiers that start together over different
    // frames.
    nextSense_ = Time::time() + Random::range(0.0f, senseInterval);
    if (auto& hook = hooks().enemyStart) hook(*this);
}

Vec3 Enemy::eyePosition() const {
    return transform().position() + Vec3(0, eyeHeight, 0);
}

Vec3 Enemy::headPosition() const {
    if (const GameObject* h = head_.get()) return h->transform().position();
    return transform().position() + Vec3(0, 1.72f, 0);
}

void Enemy::setAnim(int value) {
    if (value == anim_ || !animator_) return;
    anim_ = value;
    animator_->setInteger("AnimState", value);
}

void Enemy::update() {
    const float dt = Time::deltaTime();
    // Comes before the early return below, so a flash lit just before his death still goes out. A
    // flashUntil_ of 0 means no flash is waiting to be switched off.
    if (muzzleFlash && flashUntil_ > 0 && Time::time() >= flashUntil_) {
        muzzleFlash->setActive(false);
        flashUntil_ = 0;
    }
    if (dt <= 0 || state_ == EnemyState::Dead) return;
    FpsPlayer* player = shooterSystem().player;
    // A dead player counts as no player: sense() then loses sight of him, and the soldier drifts
    // through chase and search back to his round.
    if (player && player->isDead()) player = nullptr;
    const double now = Time::time();
    if (now >= nextSense_) {
        nextSense_ = now + senseInterval;
        sense(player);
    }
    // Set again by navigateTo() if this frame's step walks by the crowd; the check after the
    // switch relies on it.
    navigated_ = false;
    switch (state_) {
    case EnemyState::Patrol:
        patrol(dt);
        break;
    case EnemyState::Chase:
        chase(dt);
        break;
    case EnemyState::Search:
        search(dt);
        break;
    case EnemyState::Flank:
        flank(dt, player);
        break;
    case EnemyState::Attack:
        if (player)
            attack(dt, *player);
        else
            state_ = EnemyState::Patrol;
        break;
    case EnemyState::Cover:
        takeCover(dt);
        break;
    case EnemyState::Dead:
        break;
    }
    // Standing or strafing: the crowd stops steering him but still walks round him.
    if (!navigated_ && agent_ >= 0)
        if (NavMesh* nav = builtNavigation(); nav && nav == agentMesh_) {
            nav->stopAgent(agent_);
            // An impossibly far target makes the next navigateTo() see a change and send its
            // target again. Otherwise a return to the same spot would leave the stopped agent
            // standing.
            agentTarget_ = Vec3(1e9f, 0, 0);
            nav->placeAgent(agent_, transform().position());
        }
}

// The state checks run in order and build on each other, so one pass can go from Patrol through
// Chase to Attack when the player appears within attackRange. Cover is left alone here:
// takeCover() ends it by time, using the seesPlayer_ kept up to date here.
void Enemy::sense(FpsPlayer* player) {
    const double now = Time::time();
    const bool saw = seesPlayer_;
    seesPlayer_ = player && canSee(*player);
    if (seesPlayer_) {
        // Only the change from unseen to seen starts the reaction time, so losing sight of the
        // player and finding him again makes the soldier react afresh.
        if (!saw) sightedAt_ = now;
        lastSeen_ = now;
        lastKnown_ = player->transform().position();
        const float dist = glm::length(player->eyePosition() - eyePosition());
        if (state_ == EnemyState::Patrol || state_ == EnemyState::Search) {
            state_ = EnemyState::Chase;
            playSound("EnemyAlert", eyePosition());
            if (animator_) animator_->playAction("Spot");
            alertOthers(lastKnown_);
        }
        if (state_ == EnemyState::Flank && dist <= attackRange) state_ = EnemyState::Attack;
        if (state_ == EnemyState::Chase && dist <= attackRange) state_ = EnemyState::Attack;
        // Leaving takes a longer distance than entering, so he does not flicker between the two
        // states at the edge: with an attackRange of 20 he starts at 20 and breaks off beyond 25.
        if (state_ == EnemyState::Attack && dist > attackRange * 1.25f) state_ = EnemyState::Chase;
        return;
    }
    if (state_ == EnemyState::Attack) state_ = EnemyState::Chase;
    if (state_ == EnemyState::Chase) {
        // A player who holds one place out of sight gets a visitor from the side.
        ShooterSystem& sys = shooterSystem();
        // startFlank() stands last because it changes the state and takes the flanker slot; it may
        // run only once the other conditions hold.
        if (player && now - sys.playerHeldSince() > flankAfter && now - lastSeen_ < forgetTime &&
            (!sys.flanker || sys.flanker == this) && startFlank(*player))
            return;
        // Where he was last seen: look round there for a while, then back to the round.
        const bool there = glm::length(flat(lastKnown_ - transform().position())) < 2.0f;
        if (there || now - lastSeen_ > forgetTime) {
            state_ = EnemyState::Search;
            playSound("EnemyLost", eyePosition());
            searchUntil_ = now + searchTime;
            // His own position counts as reached, so the first search() step picks a real spot at
            // once.
            searchSpot_ = transform().position();
        }
    }
}

std::optional<Vec3> Enemy::straightWalkTo(const Vec3& spot) const {
    // Knee high, so low cover counts as in the way; then ground under the spot, not a wall's top.
    const Vec3 from = transform().position() + Vec3(0, 0.5f, 0);
    const Vec3 to = spot + Vec3(0, 0.5f, 0);
    QueryOptions opt;
    opt.ignore = &gameObject();
    const Vec3 d = to - from;
    const float len = glm::length(d);
    // The ray runs half a metre past the spot, so a wall right behind it also rules it out.
    if (len < 1e-3f || Physics::raycast(from, d / len, len + 0.5f, kSightMask, opt)) return std::nullopt;
    // Looks from 2 m above the spot to 2 m below it and accepts ground within 0.6 m of the wanted
    // height; a crate top or a pit fails.
    auto ground = Physics::raycast(to + Vec3(0, 1.5f, 0), Vec3(0, -1, 0), 4, kSightMask, opt);
    if (!ground || std::abs(ground->point.y - spot.y) > 0.6f) return std::nullopt;
    return ground->point;
}

bool Enemy::startFlank(FpsPlayer& player) {
    NavMesh* nav = navigation();
    // A point beside the player, well off the line he is watching along, reachable on the mesh
    // (without one: in a straight walk over open ground).
    const Vec3 target = player.transform().position();
    const Vec3 from = flat(transform().position() - target);
    const float d = glm::length(from);
    if (d < 1e-3f) return false;
    // The bearing from the player to this soldier. The turns below are added to it, so the spots
    // lie about 80 or 115 degrees round the player from here, with the side tried first chosen at
    // random.
    const float base = std::atan2(from.x, from.z);
    const float side = Random::value() < 0.5f ? -1.0f : 1.0f;
    for (float turn : {1.4f, -1.4f, 2.0f, -2.0f}) {
        const float a = base + turn * side;
        // Closer in than he is now, within limits: from 15 m away he aims for 9 m, from 5 m for 6,
        // from 40 m for 14.
        const float r = std::clamp(d * 0.6f, 6.0f, 14.0f);
        const Vec3 want = target + Vec3(std::sin(a) * r, 0, std::cos(a) * r);
        auto spot = nav ? nav->nearestPoint(want, 2) : straightWalkTo(want);
        if (!spot) continue;
        const float len = nav ? nav->pathLength(transform().position(), *spot)
                              : glm::length(flat(*spot - transform().position()));
        // A negative length means there is no route; one over 60 m is too long a detour.
        if (len < 0 || len > 60) continue;
        flankSpot_ = *spot;
        // The running time plus 4 s of slack: 20 m at a speed of 4 gives 9 s. After that flank()
        // gives up, so a blocked way cannot hold him in this state.
        flankUntil_ = Time::time() + len / runSpeed + 4;
        state_ = EnemyState::Flank;
        shooterSystem().flanker = this;
        return true;
    }
    return false;
}

// Ends on arrival, on running out of time or when the player is gone. It frees the flanker slot
// for others and renews lastSeen_, so the chase that follows does not count as forgotten straight
// away.
void Enemy::flank(float dt, FpsPlayer* player) {
    setAnim(AnimRun);
    const bool arrived = glm::length(flat(flankSpot_ - transform().position())) < 1.0f;
    if (!player || arrived || Time::time() > flankUntil_) {
        if (shooterSystem().flanker == this) shooterSystem().flanker = nullptr;
        // From the flank, go for where the player was.
        if (player) lastKnown_ = player->transform().position();
        lastSeen_ = Time::time();
        state_ = EnemyState::Chase;
        return;
    }
    navigateTo(flankSpot_, runSpeed, dt);
}

void Enemy::search(float dt) {
    const double now = Time::time();
    if (now >= searchUntil_) {
        state_ = EnemyState::Patrol;
        pickDestination();
        return;
    }
    const float dist = glm::length(flat(searchSpot_ - transform().position()));
    // While searching, pauseUntil_ holds the time of the last pick rather than the end of a pause:
    // a spot not reached within 6 s is given up for another. Since that time is already past,
    // patrol() sets off without a pause afterwards.
    if (dist < 1.0f || now >= pauseUntil_ + 6) {
        // The next place to look: somewhere reachable near the last sighting.
        NavMesh* nav = navigation();
        auto spot = nav ? nav->randomPointAround(lastKnown_, 6, randomUnit) : std::nullopt;
        searchSpot_ = spot ? *spot : lastKnown_ + Vec3(Random::range(-4.0f, 4.0f), 0, Random::range(-4.0f, 4.0f));
        pauseUntil_ = now;
    }
    setAnim(AnimWalk);
    navigateTo(searchSpot_, walkSpeed, dt);
}

// Sends out at most one alert every 2 s. receiveAlert() does not pass it on, so a single call
// reaches just the soldiers within alertRadius and does not run through the whole level.
void Enemy::alertOthers(const Vec3& at) {
    const double now = Time::time();
    if (now - lastAlert_ < 2) return;
    lastAlert_ = now;
    const Vec3 me = transform().position();
    for (Enemy* e : shooterSystem().enemies())
        if (e != this && glm::length(e->transform().position() - me) <= alertRadius) e->receiveAlert(at);
}

void Enemy::receiveAlert(const Vec3& at) {
    if (state_ == EnemyState::Dead) return;
    // Soldiers already busy with the player keep their own knowledge of him. For the others,
    // setting lastSeen_ to now gives the chase its full forgetTime.
    if (state_ == EnemyState::Patrol || state_ == EnemyState::Search) {
        state_ = EnemyState::Chase;
        lastSeen_ = Time::time();
        lastKnown_ = at;
    }
}

// Tests range, then view cone, then the ray, so the costly query runs last. With a fieldOfView of
// 120 the player must be within 60 degrees of straight ahead, a dot product of at least 0.5.
bool Enemy::canSee(FpsPlayer& player) const {
    const Vec3 eye = eyePosition();
    const Vec3 d = player.eyePosition() - Vec3(0, 0.3f, 0) - eye;
    const float dist = glm::length(d);
    if (dist > sightRange || dist < 1e-3f) return false;
    // Close by, a soldier feels the player whichever way he faces.
    if (dist > 2.5f) {
        const Vec3 fwd = glm::angleAxis(glm::radians(yaw_), Vec3(0, 1, 0)) * Vec3(0, 0, 1);
        if (glm::dot(d / dist, fwd) < std::cos(glm::radians(fieldOfView * 0.5f))) return false;
    }
    QueryOptions opt;
    opt.ignore = &gameObject();
    auto hit = Physics::raycast(eye, d, dist + 0.5f, kSightMask, opt);
    // The first thing hit must belong to the player; anything in front of him, or no hit at all,
    // counts as unseen.
    return hit && hit->object->getComponentInParent<FpsPlayer>() == &player;
}

// Unlike an alert, a noise is passed on to others, and it also redirects a soldier who is already
// chasing. One who is attacking, flanking or in cover ignores it.
void Enemy::hearNoise(const Vec3& at) {
    if (state_ == EnemyState::Dead) return;
    if (state_ == EnemyState::Patrol || state_ == EnemyState::Search) {
        state_ = EnemyState::Chase;
        lastSeen_ = Time::time();
        alertOthers(at);
    }
    if (state_ == EnemyState::Chase) lastKnown_ = at;
}

void Enemy::pickDestination() {
    if (!destinations.empty()) {
        // Points that no longer exist go first, so the index wraps by the number that is left:
        // with three points, 2 is followed by 0. If none remain, he roams around home_ instead.
        std::erase(destinations, nullptr);
        if (!destinations.empty()) {
            destinationIndex_ = (destinationIndex_ + 1) % static_cast<int>(destinations.size());
            destination_ = destinations[static_cast<size_t>(destinationIndex_)]->transform().position();
            return;
        }
    }
    const float a = Random::range(0.0f, 6.2831853f);
    // Between 30% and 100% of the radius, so with 10 he goes 3 to 10 m out. It is measured from
    // home_, not from where he stands, so he does not wander off over time.
    const float r = patrolRadius * Random::range(0.3f, 1.0f);
    destination_ = home_ + Vec3(std::cos(a) * r, 0, std::sin(a) * r);
}

void Enemy::patrol(float dt) {
    const double now = Time::time();
    if (now < pauseUntil_) {
        setAnim(AnimIdle);
        // A zero move still lets him fall if the ground is not under him.
        moveBy(Vec3(0), dt);
        return;
    }
    const float dist = glm::length(flat(destination_ - transform().position()));
    // Arrived, or pressed against something for over 1.5 s. Either way the next goal is chosen now
    // and he walks to it after the pause.
    if (dist <= nextDestinationPickDistance || blocked_ > 1.5f) {
        blocked_ = 0;
        pickDestination();
        pauseUntil_ = now + patrolPause;
        return;
    }
    setAnim(dist < 0.2f ? AnimIdle : AnimWalk);
    navigateTo(destination_, walkSpeed, dt);
    // Reads the contacts of the move just made, so it has to follow navigateTo(). One frame
    // without side contact starts the count again; brushing past a corner does not add up.
    if (controller_ && (controller_->collisionFlags() & CollidedSides))
        blocked_ += dt;
    else
        blocked_ = 0;
}

// Runs to where the player was last known to be, not to where he is. Leaving this state is up to
// sense().
void Enemy::chase(float dt) {
    setAnim(AnimRun);
    navigateTo(lastKnown_, runSpeed, dt);
}

void Enemy::attack(float dt, FpsPlayer& player) {
    const double now = Time::time();
    setAnim(AnimShoot);
    faceTowards(player.transform().position(), dt);
    if (now >= strafeFlip_) {
        // 0 stands still, 1 goes to his right, anything else to his left; he keeps it for 1 to 2.5
        // s unless he bumps into something, which reverses him.
        const int pick = Random::range(0, 3);
        strafeDir_ = pick == 0 ? 0.0f : pick == 1 ? 1.0f : -1.0f;
        strafeFlip_ = now + Random::range(1.0f, 2.5f);
    }
    const Vec3 right = glm::angleAxis(glm::radians(yaw_), Vec3(0, 1, 0)) * Vec3(1, 0, 0);
    moveBy(right * (strafeDir_ * strafeSpeed), dt);
    if (controller_ && (controller_->collisionFlags() & CollidedSides)) strafeDir_ = -strafeDir_;
    // No shot before he has had time to react, and none at a player he does not see.
    if (seesPlayer_ && now >= nextShot_ && now - sightedAt_ >= reactionTime) {
        // Varies each gap by up to a fifth either way, so soldiers who start firing together soon
        // fall out of step.
        nextShot_ = now + fireInterval * Random::range(0.8f, 1.2f);
        fireAt(player);
    }
}

void Enemy::takeCover(float dt) {
    setAnim(AnimRun);
    const float dist = glm::length(flat(cover_ - transform().position()));
    if (dist > 0.3f)
        navigateTo(cover_, runSpeed, dt);
    else
        moveBy(Vec3(0), dt);
    // The time runs from the decision to take cover, not from getting there, so he may break off
    // on the way.
    if (Time::time() >= stateUntil_) state_ = seesPlayer_ ? EnemyState::Attack : EnemyState::Chase;
}

// Tries eight directions 45 degrees apart, starting at a random one, each 3 to 7 m out. Both rays
// run at eye height. A failed search may leave cover_ overwritten, which does no harm because it
// is read only in the Cover state, entered only on success.
bool Enemy::findCover(const Vec3& threat) {
    QueryOptions opt;
    opt.ignore = &gameObject();
    const Vec3 eye = eyePosition();
    const float start = Random::range(0.0f, 6.2831853f);
    for (int i = 0; i < 8; ++i) {
        const float a = start + static_cast<float>(i) * 0.785398f;
        const float r = Random::range(3.0f, 7.0f);
        const Vec3 spot = eye + Vec3(std::cos(a) * r, 0, std::sin(a) * r);
        // The way there must be open, and the spot hidden from the threat.
        if (Physics::raycast(eye, spot - eye, r, kSightMask, opt)) continue;
        const Vec3 toThreat = threat - spot;
        auto hit = Physics::raycast(spot, toThreat, glm::length(toThreat), kSightMask, opt);
        // Something other than the player has to be hit first; no hit means an open line, which is
        // no cover.
        if (hit && !hit->object->getComponentInParent<FpsPlayer>()) {
            cover_ = spot - Vec3(0, eyeHeight, 0);
            if (NavMesh* nav = navigation()) {
                auto onMesh = nav->nearestPoint(cover_, 0.6f);
                // Shifting the spot farther than half a metre to reach the mesh could take it out
                // from behind its shelter.
                if (!onMesh || glm::length(flat(*onMesh - cover_)) > 0.5f) continue;
                cover_ = *onMesh;
            }
            return true;
        }
    }
    return false;
}

void Enemy::fireAt(FpsPlayer& player) {
    ++shotsFired_;
    const Vec3 origin = eyePosition() - Vec3(0, 0.2f, 0);
    const Vec3 target = player.transform().position() + Vec3(0, 1.1f, 0);
    const Vec3 d = target - origin;
    const float dist = glm::length(d);
    if (dist < 1e-3f) return;
    Vec3 dir = d / dist;
    // Full accuracy up to 10 m, then falling with distance to a fifth from 50 m on: an accuracy of
    // 0.6 gives 0.3 at 20 m and 0.12 at 50.
    const float chance = accuracy * std::clamp(10.0f / dist, 0.2f, 1.0f);
    // Passing the roll only means the shot flies straight. The ray below still decides what it
    // strikes, so a wall stops a good shot and a stray one can set off a barrel.
    if (Random::value() >= chance) {
        // A miss: off by a few degrees, sideways or high.
        const Vec3 side = glm::normalize(glm::cross(Vec3(0, 1, 0), dir));
        // At 20 m, 2 degrees put the shot about 0.7 m to the side and 6 degrees about 2.1 m.
        const float off = glm::radians(Random::range(2.0f, 6.0f));
        dir = glm::normalize(dir + side * (std::tan(off) * (Random::value() < 0.5f ? -1.0f : 1.0f)) +
                             Vec3(0, std::tan(off) * Random::value(), 0));
    }
    QueryOptions opt;
    opt.ignore = &gameObject();
    if (auto hit = Physics::raycast(origin, dir, attackRange * 1.5f, kSightMask, opt))
        if (Damageable* target = damageableOf(*hit->object)) {
            Damage dmg;
            dmg.amount = shotDamage;
            dmg.point = hit->point;
            dmg.direction = dir;
            dmg.source = &gameObject();
            target->takeDamage(dmg);
        }
    if (muzzleFlash) {
        muzzleFlash->setActive(true);
        flashUntil_ = Time::time() + 0.06;
    }
    if (animator_) animator_->playAction("Fire");
    playSound("EnemyFire", origin);
}

void Enemy::faceTowards(const Vec3& point, float dt) {
    const Vec3 d = flat(point - transform().position());
    if (glm::length(d) < 1e-3f) return;
    const float want = glm::degrees(std::atan2(d.x, d.z));
    // Turns the shorter way: from 170 to -170 the difference comes out as 20, not -340. With a
    // turnSpeed of 360 and a frame of 0.02 s he turns 7.2 of it, and yaw_ is wrapped back into
    // -180 to 180.
    float delta = std::remainder(want - yaw_, 360.0f);
    const float step = turnSpeed * dt;
    delta = std::clamp(delta, -step, step);
    yaw_ = std::remainder(yaw_ + delta, 360.0f);
    transform().setRotation(glm::angleAxis(glm::radians(yaw_), Vec3(0, 1, 0)));
}

void Enemy::navigateTo(const Vec3& target, float speed, float dt) {
    NavMesh* nav = navigation();
    // Joins the crowd on his first walk, and again when the mesh has been replaced, since the old
    // number is worthless there.
    if (nav && agentMesh_ != nav) {
        agent_ = nav->addAgent(transform().position(), controller_ ? controller_->radius : 0.4f, speed);
        agentMesh_ = nav;
        agentTarget_ = Vec3(1e9f, 0, 0);
    }
    // If the crowd gave him no place, he keeps walking straight; he does not ask again until he
    // leaves the crowd or the mesh changes.
    if (!nav || agent_ < 0) return moveTowards(target, speed, dt);
    navigated_ = true;
    // A new target is sent only after it has moved by more than half a metre, so a creeping goal
    // does not cause a new route each frame.
    if (glm::length(target - agentTarget_) > 0.5f) {
        nav->setAgentTarget(agent_, target);
        agentTarget_ = target;
    }
    nav->setAgentMaxSpeed(agent_, speed);
    Vec3 v = flat(nav->agentVelocity(agent_));
    const float len = glm::length(v);
    // He faces where he walks; setting off (slower than a stroll) he faces where he is going.
    faceTowards(len > 0.8f ? transform().position() + v : target, dt);
    if (len > speed) v *= speed / len;
    moveBy(v, dt);
    // The body may have been held up by a wall or pushed aside, so the agent is put where he
    // really is; otherwise the two would drift apart.
    nav->placeAgent(agent_, transform().position());
}

void Enemy::moveTowards(const Vec3& target, float speed, float dt, bool face) {
    const Vec3 d = flat(target - transform().position());
    const float len = glm::length(d);
    if (len < 0.15f) {
        moveBy(Vec3(0), dt);
        return;
    }
    if (face) faceTowards(target, dt);
    // Slows the last step so he does not overshoot: with 0.2 m left and a frame of 0.1 s he moves
    // at 2 m/s at most. update() returns early on a zero dt, so the division holds.
    moveBy(d / len * std::min(speed, len / dt), dt);
}

void Enemy::moveBy(const Vec3& horizontal, float dt) {
    if (!controller_) {
        transform().translate(horizontal * dt);
        return;
    }
    const bool still = horizontal == Vec3(0);
    if (controller_->isGrounded()) {
        if (still) return; // standing on the ground: nothing to sweep
        // A slight downward push keeps him on the ground while he walks; in the air he gains 20
        // m/s each second, up to 30.
        verticalSpeed_ = -1;
    } else {
        verticalSpeed_ = std::max(-30.0f, verticalSpeed_ - 20 * dt);
    }
    controller_->move((horizontal + Vec3(0, verticalSpeed_, 0)) * dt);
}

void Enemy::handleDamage() {
    if (state_ == EnemyState::Dead) return;
    const double now = Time::time();
    FpsPlayer* player = shooterSystem().player;
    if (!player) return;
    // Shot at: he knows where from.
    lastKnown_ = player->transform().position();
    lastSeen_ = now;
    if (state_ == EnemyState::Patrol || state_ == EnemyState::Search) state_ = EnemyState::Chase;
    alertOthers(lastKnown_);
    // Below half his hit points he may run for cover. The 6 s wait starts once the roll succeeds,
    // even if no spot is found, so rapid hits do not repeat the costly search.
    if (damage_ && damage_->hitPoints < damage_->maxHitPoints * 0.5f && now >= nextCoverTry_ &&
        state_ != EnemyState::Cover && Random::value() < coverChance) {
        nextCoverTry_ = now + 6;
        if (findCover(player->eyePosition())) {
            state_ = EnemyState::Cover;
            stateUntil_ = now + coverTime;
        }
    }
}

void Enemy::handleDeath() {
    // Set first, so noises, alerts and hits that arrive during the rest of this are ignored.
    state_ = EnemyState::Dead;
    seesPlayer_ = false;
    leaveCrowd();
    if (shooterSystem().flanker == this) shooterSystem().flanker = nullptr;
    // The body no longer blocks shots or the way.
    switchOffColliders(gameObject());
    playSound("EnemyDeath", transform().position());
    // A hook replaces the default death entirely, so a game that installs one must itself see to
    // the score, the alive flag, the animation and the corpse.
    if (auto& hook = hooks().enemyDeath)
        hook(*this);
    else
        playDefaultDeath();
}

void Enemy::playDefaultDeath() {
    points = bodyPart == "Head" ? 100 : Random::range(20, 70);
    alive = false;
    if (animator_) {
        // Goes past setAnim() and leaves anim_ stale, which does not matter because update() no
        // longer runs any state once he is dead.
        animator_->setInteger("AnimState", AnimDead);
        animator_->setTrigger("Die" + std::to_string(Random::range(1, 4)));
    }
    if (corpse_) corpse_->setEnabled(true);
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::Enemy, "Enemy");
GSA_COMPONENT_NAMED(shooter::PatrolRoute, "PatrolRoute");
