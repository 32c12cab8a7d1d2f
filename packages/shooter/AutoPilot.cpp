#include "packages/shooter/AutoPilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "packages/shooter/Enemy.h"
#include "packages/shooter/EnemyDamage.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/Props.h"
#include "packages/shooter/ShooterSystem.h"
#include "packages/shooter/Weapon.h"
#include "packages/shooter/WeaponSwitcher.h"

#include <algorithm>
#include <cmath>

namespace shooter {

using namespace engine;

namespace {
constexpr float kSenseInterval = 0.15f;
constexpr float kChestHeight = 1.15f;
constexpr float kWaypointReach = 0.6f;
constexpr float kGrenadeMin = 7, kGrenadeMax = 24;
constexpr double kNoProgressTime = 4;   // seconds on one target without hurting it
constexpr double kCloseInTime = 5;      // then walk at it this long
constexpr double kGrenadeWatchTime = 4; // seconds after a throw that its grenade may still be live
constexpr float kBlastMargin = 1.5f;    // metres kept beyond a live grenade's blast radius
constexpr double kUnderFireTime = 6;    // seconds after the last hit taken that it counts as under fire

float yawTo(const Vec3& v) {
    return glm::degrees(std::atan2(v.x, v.z));
}
float horizontalLength(const Vec3& v) {
    return std::hypot(v.x, v.z);
}
} // namespace

void AutoPilot::awake() {
    // Only a game started to play itself is steered; otherwise the player's own input rules.
    if (Runtime::current().options().flag("autoplay").empty()) setEnabled(false);
}

void AutoPilot::onEnable() {
    shooterSystem().pilot = this;
}

void AutoPilot::onDisable() {
    if (shooterSystem().pilot == this) shooterSystem().pilot = nullptr;
}

void AutoPilot::finish(bool playerAlive, int down, int total) {
    if (finished_) return;
    finished_ = true;
    survived_ = playerAlive;
    down_ = down;
    quitAt_ = Time::unscaledTime() + quitDelay;
    Log::info("Autoplay finished: {} of {} enemies down, player {}", down, total,
              playerAlive ? "alive" : "dead");
}

bool AutoPilot::inSight(FpsPlayer& player, Enemy& e) const {
    const Vec3 eye = player.eyePosition();
    const Vec3 chest = e.transform().position() + Vec3(0, kChestHeight, 0);
    const Vec3 to = chest - eye;
    const float d = glm::length(to);
    if (d < 1e-3f) return true;
    QueryOptions opt;
    opt.ignore = &player.gameObject();
    auto hit = Physics::raycast(eye, to / d, d + 0.5f, Physics::kDefaultRaycastLayers, opt);
    if (!hit) return true;
    return hit->object->getComponentInParent<Enemy>() == &e || hit->distance > d - 0.3f;
}

void AutoPilot::senseEnemies(FpsPlayer& player) {
    visible_.clear();
    const Vec3 eye = player.eyePosition();
    // As far as the gun in hand reaches (a scoped rifle sees across the map), at least 90 units.
    const Weapon* w = player.weapons ? player.weapons->currentWeapon() : nullptr;
    const float reach = std::max(90.0f, w ? w->range : 0.0f);
    for (Enemy* e : shooterSystem().enemies()) {
        if (!e->alive) continue;
        const float d = glm::length(e->transform().position() - eye);
        if (d > reach) continue;
        if (inSight(player, *e)) visible_.push_back({e, d});
    }
    std::sort(visible_.begin(), visible_.end(),
              [](const Sighting& a, const Sighting& b) { return a.distance < b.distance; });
}

Pickup* AutoPilot::nearestPickup(const char* kind, const Vec3& from) const {
    Pickup* best = nullptr;
    float bestD = 0;
    for (Pickup* p : pickups_) {
        if (p->taken() || p->kind != kind) continue;
        const float d = glm::length(p->transform().position() - from);
        if (!best || d < bestD) {
            best = p;
            bestD = d;
        }
    }
    return best;
}

void AutoPilot::lookTo(float yawDegrees, float pitchDegrees) {
    lookYaw_ = yawDegrees;
    lookPitch_ = std::clamp(pitchDegrees, -85.0f, 85.0f); // as far as the player tilts his head
}

Vec3 AutoPilot::lookDirection() const {
    const Quat q = glm::angleAxis(glm::radians(lookYaw_), Vec3(0, 1, 0)) *
                   glm::angleAxis(glm::radians(-lookPitch_), Vec3(1, 0, 0));
    return q * Vec3(0, 0, 1);
}

float AutoPilot::aimError(FpsPlayer& player, const Vec3& point) const {
    const Vec3 to = point - player.eyePosition();
    const float len = glm::length(to);
    if (len < 1e-4f) return 0;
    return glm::degrees(std::acos(std::clamp(glm::dot(to / len, lookDirection()), -1.0f, 1.0f)));
}

void AutoPilot::aimAt(FpsPlayer& player, const Vec3& point, float dt) {
    const Vec3 to = point - player.eyePosition();
    const float wantYaw = yawTo(to);
    const float wantPitch = glm::degrees(std::atan2(to.y, horizontalLength(to)));
    const float maxTurn = turnRate * dt;
    const float dy = std::clamp(std::remainder(wantYaw - lookYaw_, 360.0f), -maxTurn, maxTurn);
    const float dp = std::clamp(wantPitch - lookPitch_, -maxTurn, maxTurn);
    lookTo(lookYaw_ + dy, lookPitch_ + dp);
}

void AutoPilot::walkTowards(FpsPlayer& player, const Vec3& to, float dt, bool faceWay) {
    Vec3 d = to - player.transform().position();
    d.y = 0;
    const float len = glm::length(d);
    if (len < 1e-3f) return;
    d /= len;
    if (faceWay) {
        const Vec3 eye = player.eyePosition();
        aimAt(player, Vec3(eye.x + d.x * 5, eye.y, eye.z + d.z * 5), dt);
    }
    const float yaw = glm::radians(lookYaw_);
    const Vec3 right(std::cos(yaw), 0, -std::sin(yaw));
    const Vec3 forward(std::sin(yaw), 0, std::cos(yaw));
    command_.move = Vec2(glm::dot(d, right), glm::dot(d, forward));
}

void AutoPilot::followPath(FpsPlayer& player, float dt, bool faceWay) {
    const Vec3 pos = player.transform().position();
    while (pathIndex_ < path_.size() && horizontalLength(path_[pathIndex_] - pos) < kWaypointReach)
        ++pathIndex_;
    if (pathIndex_ < path_.size()) {
        walkTowards(player, path_[pathIndex_], dt, faceWay);
        return;
    }
    // No path (or at its end): head straight for the target and let the sidestep free us.
    if (horizontalLength(pathTarget_ - pos) > kWaypointReach) walkTowards(player, pathTarget_, dt, faceWay);
}

bool AutoPilot::throwGrenade(FpsPlayer& player, const Vec3& at) {
    WeaponSwitcher* ws = player.weapons;
    GrenadeWeapon* g = ws ? ws->grenade() : nullptr;
    if (!g || g->ammo <= 0 || Time::time() - lastThrow_ < 1.2) return false;
    // The throw's pitch: the angle whose flight (from the eye, at the weapon's throw speed with its
    // upward lift) lands closest to the target, searched in whole degrees.
    const Vec3 eye = player.eyePosition();
    const float dist = horizontalLength(at - eye);
    const float drop = eye.y - at.y;
    const float gravity = std::abs(Physics::gravity().y);
    float bestPitch = 0, bestMiss = 1e9f;
    for (int deg = -15; deg <= 60; ++deg) {
        const float a = glm::radians(static_cast<float>(deg));
        const float vx = g->throwSpeed * std::cos(a);
        const float vy = g->throwSpeed * std::sin(a) + 2.5f;
        // Time to fall to the target's height: drop + vy t - g t^2 / 2 = 0.
        const float disc = vy * vy + 2 * gravity * drop;
        if (disc < 0) continue;
        const float t = (vy + std::sqrt(disc)) / gravity;
        const float miss = std::abs(vx * t - dist);
        if (miss < bestMiss) {
            bestMiss = miss;
            bestPitch = static_cast<float>(deg);
        }
    }
    const float yaw = yawTo(at - eye);
    const float curYaw = lookYaw_;
    lookTo(yaw, bestPitch);
    if (std::abs(std::remainder(yaw - curYaw, 360.0f)) > 8) return true; // turning: throw next frame
    command_.grenade = true;
    lastThrow_ = Time::time();
    return true;
}

std::optional<Vec3> AutoPilot::findCover(FpsPlayer& player, Enemy& threat) {
    const Vec3 pos = player.transform().position();
    const Vec3 eye = threat.eyePosition();
    std::optional<Vec3> best;
    float bestD = 0;
    QueryOptions opt;
    opt.ignore = &threat.gameObject();
    NavMesh* nav = navigation();
    for (float radius : {2.5f, 4.5f, 7.0f, 9.5f}) {
        for (int i = 0; i < 16; ++i) {
            const float a = glm::radians(22.5f * static_cast<float>(i));
            const Vec3 c = pos + Vec3(std::sin(a), 0, std::cos(a)) * radius;
            // Only a spot on the walking surface, not inside a wall or a crate.
            const auto onMesh = nav ? nav->nearestPoint(c, 0.5f) : std::nullopt;
            if (!onMesh || horizontalLength(*onMesh - c) > 0.3f) continue;
            // Hidden when the threat's line of sight to the chest there is blocked.
            const Vec3 chest = c + Vec3(0, kChestHeight, 0);
            const Vec3 to = chest - eye;
            const float d = glm::length(to);
            auto hit =
                Physics::raycast(eye, to / d, d, Physics::kDefaultRaycastLayers & ~(1 << kEnemyLayer), opt);
            if (!hit || hit->distance > d - 0.6f || hit->object->root() == player.gameObject().root())
                continue;
            if (!best || radius < bestD) {
                best = c;
                bestD = radius;
            }
        }
        if (best) break;
    }
    return best;
}

Vec3 AutoPilot::vantagePoint(FpsPlayer& player, Enemy& e) {
    const Vec3 at = e.transform().position();
    NavMesh* nav = navigation();
    if (!nav) return at;
    if (&e == vantageFor_ && Time::time() < vantageUntil_) return vantageNeeded_ ? vantage_ : at;
    vantageFor_ = &e;
    vantageUntil_ = Time::time() + 3;
    vantage_ = at;
    const Vec3 pos = player.transform().position();
    // Where he stands can be walked to: go there (the way in will bring him into sight).
    vantageNeeded_ = nav->pathLength(pos, at) < 0;
    if (!vantageNeeded_) return at;
    // Up a tower or a ridge with no walk up: a spot on the ground that sees him, nearest by foot.
    const Vec3 chest = at + Vec3(0, kChestHeight, 0);
    const float eyeHeight = player.eyePosition().y - pos.y;
    QueryOptions opt;
    opt.ignore = &e.gameObject();
    float best = -1;
    for (float radius : {6.0f, 10.0f, 15.0f, 20.0f}) {
        for (int i = 0; i < 16; ++i) {
            const float a = glm::radians(22.5f * static_cast<float>(i));
            // On the ground about where the player walks, not at the enemy's height up there.
            const Vec3 want(at.x + std::sin(a) * radius, pos.y, at.z + std::cos(a) * radius);
            auto spot = nav->nearestPoint(want, 1.5f);
            if (!spot) continue;
            const Vec3 eye = *spot + Vec3(0, eyeHeight, 0);
            const Vec3 to = chest - eye;
            const float d = glm::length(to);
            if (d < 1e-3f || d > 60) continue;
            if (Physics::raycast(eye, to / d, d - 0.3f, Physics::kDefaultRaycastLayers & ~(1 << kEnemyLayer), opt))
                continue;
            const float walk = nav->pathLength(pos, *spot);
            if (walk >= 0 && (best < 0 || walk < best)) {
                best = walk;
                vantage_ = *spot;
            }
        }
        if (best >= 0) break;
    }
    return vantage_;
}

void AutoPilot::fight(FpsPlayer& player, Enemy& target, float distance, float dt) {
    WeaponSwitcher* ws = player.weapons;
    Weapon* w = ws ? ws->currentWeapon() : nullptr;
    GrenadeWeapon* g = ws ? ws->grenade() : nullptr;
    const Vec3 base = target.transform().position();
    // Grenades: when they are the only weapon, or when there are plenty of them.
    const bool grenadier = g && g->ammo > 0 && (!w || g->ammo >= 10 || (w->ammo + w->bulletsLeft) == 0);
    if (grenadier && distance > kGrenadeMin && distance < kGrenadeMax && throwGrenade(player, base)) return;
    const bool scoped = w && w->zoomFieldOfView > 0;
    // Head shots up close and through the scope at middle range; far off the chest is the surer mark.
    const bool head = distance < 10 || (scoped && distance < 60);
    const Vec3 point = head ? target.headPosition() : base + Vec3(0, kChestHeight, 0);
    aimAt(player, point, dt);
    command_.aim = scoped;
    if (!w) return;
    // On target: within the angle the body covers at that distance.
    const float tolerance = glm::degrees(std::atan2(0.25f, std::max(distance, 1.0f))) + 0.4f;
    const bool onTarget =
        aimError(player, point) < tolerance || player.autoFireTargetInSight(lookDirection());
    command_.fire = onTarget && w->bulletsLeft > 0 && w->range >= distance - 1;
}

void AutoPilot::watchProgress(const Enemy& target) {
    const float hp = target.damage() ? target.damage()->hitPoints : 0;
    const double now = Time::time();
    if (&target != watched_ || hp < watchedHitPoints_) {
        watched_ = &target;
        watchedHitPoints_ = hp;
        lastProgress_ = now;
        return;
    }
    if (now - lastProgress_ > kNoProgressTime) {
        closeInUntil_ = now + kCloseInTime;
        lastProgress_ = now;
    }
}

bool AutoPilot::settle(FpsPlayer* player) {
    if (finished_) return true;
    const auto& enemies = shooterSystem().enemies();
    int alive = 0;
    for (Enemy* e : enemies)
        if (e->alive) ++alive;
    // Corpses are removed after a while, so the fight's size is the most enemies seen at once.
    total_ = std::max(total_, static_cast<int>(enemies.size()));
    if (!player) return false;
    if (player->isDead())
        finish(false, total_ - alive, total_);
    else if (alive == 0 && (!goal || horizontalLength(*goal - player->transform().position()) < 1.0f))
        finish(true, total_ - alive, total_);
    return finished_;
}

void AutoPilot::update() {
    if (!finished_) settle(shooterSystem().player);
    if (finished_ && quitWhenDone && Time::unscaledTime() >= quitAt_) Runtime::current().requestQuit();
}

PlayerCommand AutoPilot::command(FpsPlayer& playerRef, float frameDt) {
    command_ = {};
    if (settle(&playerRef)) return command_;
    FpsPlayer* player = &playerRef;
    const auto& enemies = shooterSystem().enemies();
    const Vec3 pos = player->transform().position();
    const float startYaw = player->yaw();
    const float startPitch = player->pitch();
    lookYaw_ = startYaw;
    lookPitch_ = startPitch;

    const float dt = std::max(frameDt, 1e-4f);

    if (Time::time() >= nextSense_) {
        senseEnemies(*player);
        nextSense_ = Time::time() + kSenseInterval;
    }
    // A target that died or was removed since the last look is dropped.
    std::erase_if(visible_, [&](const Sighting& s) {
        return std::find(enemies.begin(), enemies.end(), s.enemy) == enemies.end() || !s.enemy->alive;
    });
    const Sighting* target = visible_.empty() ? nullptr : &visible_.front();
    if (target) lastSeenAny_ = Time::time();
    if (target) watchProgress(*target->enemy);

    WeaponSwitcher* ws = player->weapons;
    Weapon* w = ws ? ws->currentWeapon() : nullptr;
    // Keep the clip filled: at once when it is empty, between fights when it is half empty.
    command_.reload = w && w->ammo > 0 && !w->isReloading() &&
                      (w->bulletsLeft == 0 || (!target && w->bulletsLeft < w->clipSize / 2));

    // Hit points that dropped since the last frame: someone is shooting at us.
    if (player->hitPoints < lastHitPoints_) lastHurt_ = Time::time();
    lastHitPoints_ = player->hitPoints;
    const bool underFire = Time::time() - lastHurt_ < kUnderFireTime;

    // What to walk to first: health when hurt, a gun when unarmed, ammunition when dry. Hurt and
    // unarmed, the nearer of health and a gun: one lying at hand beats a medkit past the enemy.
    Pickup* need = nullptr;
    const bool dry = w && w->ammo + w->bulletsLeft == 0;
    if (player->hitPoints < lowHealth || !w || dry) pickups_ = findObjectsOfType<Pickup>();
    if (player->hitPoints < lowHealth) need = nearestPickup("health", pos);
    if (!w)
        if (Pickup* gun = nearestPickup("weapon", pos);
            gun && (!need || glm::length(gun->transform().position() - pos) <
                                 glm::length(need->transform().position() - pos)))
            need = gun;
    if (!need && dry) need = nearestPickup("ammo", pos);
    const bool scoped = w && w->zoomFieldOfView > 0;

    // Hurt with no health left to fetch: under fire, fight from cover and let the enemies come; once
    // nobody has hit us for a while, go on after them.
    const bool fragile = player->hitPoints < lowHealth && !need;
    const GrenadeWeapon* grenades = ws ? ws->grenade() : nullptr;
    const bool onlyGrenades = grenades && grenades->ammo > 0 && (!w || w->ammo + w->bulletsLeft == 0);
    std::optional<Vec3> walkTo;
    if (need) {
        walkTo = need->transform().position();
    } else if (goal) {
        // Escaping: keep walking to the goal, shooting whoever is in the way.
        walkTo = *goal;
    } else if (target && onlyGrenades && target->distance < kGrenadeMin + 1) {
        // Too close to throw without catching the blast: back off to throwing range, facing him.
        Vec3 away = pos - target->enemy->transform().position();
        away.y = 0;
        const float len = glm::length(away);
        walkTo = pos + (len > 1e-3f ? away / len : Vec3(0, 0, -1)) * 5.0f;
        if (NavMesh* nav = navigation())
            if (auto onMesh = nav->nearestPoint(*walkTo, 3)) walkTo = *onMesh;
    } else if (fragile && target && underFire) {
        if (Time::time() >= nextCover_) {
            cover_ = findCover(*player, *target->enemy);
            nextCover_ = Time::time() + 1.0;
        }
        if (cover_) walkTo = *cover_;
    } else if (fragile && !target && Time::time() - lastSeenAny_ < 6) {
        // Out of sight: wait for them here a while before going after them.
    } else if (target) {
        const bool closingIn = Time::time() < closeInUntil_ && target->distance > 2.5f;
        const bool closeEnough =
            !closingIn && (target->distance < engageRange || (scoped && target->distance < w->range - 5));
        if (!closeEnough) walkTo = target->enemy->transform().position();
    } else if (!scoped || Time::time() - lastSeenAny_ > 4) {
        // Nobody in sight: go after the nearest living enemy (a sniper waits a moment first).
        Enemy* nearest = nullptr;
        float best = 0;
        for (Enemy* e : enemies) {
            if (!e->alive) continue;
            const float d = glm::length(e->transform().position() - pos);
            if (!nearest || d < best) {
                nearest = e;
                best = d;
            }
        }
        if (nearest) walkTo = vantagePoint(*player, *nearest);
    }

    if (target) fight(*player, *target->enemy, target->distance, dt);

    if (walkTo) {
        // Re-plan now and then, and whenever the target moved away from the planned end.
        if (Time::time() >= nextPlan_ || horizontalLength(*walkTo - pathTarget_) > 2.5f) {
            pathTarget_ = *walkTo;
            NavMesh* nav = navigation();
            path_ = nav ? nav->findPath(pos, *walkTo) : std::vector<Vec3>{};
            pathIndex_ = 0;
            nextPlan_ = Time::time() + 1.5;
        }
        followPath(*player, dt, !target);
    } else if (target && !scoped) {
        // In range: strafe to be harder to hit.
        if (Time::time() >= strafeFlip_) {
            strafeDirection_ = -strafeDirection_;
            strafeFlip_ = Time::time() + 0.8 + std::uniform_real_distribution<double>(0, 1.2)(random_);
        }
        command_.move = Vec2(strafeDirection_ * 0.7f, 0);
    }

    // A live grenade close by (its own, landed short or rolled back): step out of its blast instead
    // of walking on into it. Only its own throws make grenades, so it looks only after one.
    if (Time::time() - lastThrow_ < kGrenadeWatchTime) {
        for (Grenade* live : findObjectsOfType<Grenade>()) {
            Vec3 away = pos - live->transform().position();
            away.y = 0;
            const float d = glm::length(away);
            if (d >= live->radius + kBlastMargin) continue;
            const float yaw = glm::radians(lookYaw_);
            // Right on top of it: back away from where it looks.
            away = d > 1e-3f ? away / d : -Vec3(std::sin(yaw), 0, std::cos(yaw));
            command_.move = Vec2(glm::dot(away, Vec3(std::cos(yaw), 0, -std::sin(yaw))),
                                 glm::dot(away, Vec3(std::sin(yaw), 0, std::cos(yaw))));
            break;
        }
    }

    // Held against a wall: sidestep for a moment, then plan again.
    const bool walking = glm::length(command_.move) > 0.1f;
    stuckFor_ = walking && glm::length(pos - lastPosition_) < 0.4f * dt ? stuckFor_ + dt : 0;
    lastPosition_ = pos;
    if (stuckFor_ > 0.6f) {
        sidestepFor_ = 0.8f;
        sidestepDirection_ = -sidestepDirection_;
        stuckFor_ = 0;
        nextPlan_ = 0;
    }
    if (sidestepFor_ > 0) {
        sidestepFor_ -= dt;
        command_.move = Vec2(sidestepDirection_, -0.3f);
    }
    command_.look = Vec2(std::remainder(lookYaw_ - startYaw, 360.0f), lookPitch_ - startPitch);
    return command_;
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::AutoPilot, "AutoPilot");
