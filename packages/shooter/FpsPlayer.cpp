/*
 * Runs the first-person player from one command per frame, supplied by a pilot or by the person's
 * input. update passes that command through look, crouch, walk and shoot in turn, so movement and
 * shots use the angles set in the same frame, and zoom follows once the weapon and aiming state
 * are settled. yaw_ and pitch_ are the shared source for the body's rotation, the view's tilt and
 * the shot direction. Damage arrives through takeDamage or applyDamage and ends in die, which runs
 * its body once and switches input off.
 */
#include "packages/shooter/FpsPlayer.h"

#include "engine/input/Rumble.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputState.h"
#include "engine/input/Pointer.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "packages/shooter/DamageIndicator.h"
#include "packages/shooter/Enemy.h"
#include "packages/shooter/PlayerCommand.h"
#include "packages/shooter/ShooterSystem.h"
#include "packages/shooter/Weapon.h"
#include "packages/shooter/WeaponSwitcher.h"

#include <algorithm>

namespace shooter {

using namespace engine;

void FpsPlayer::reflect(engine::Reflect<FpsPlayer>& r) {
    r.field("hitPoints", &FpsPlayer::hitPoints)
        .range(0, 1000000, "hit points")
        .field("maxHitPoints", &FpsPlayer::maxHitPoints)
        .range(0, 1000000, "hit points")
        .field("autoFire", &FpsPlayer::autoFire)
        .field("healthRegeneration", &FpsPlayer::healthRegeneration)
        .field("regenerationRate", &FpsPlayer::regenerationRate)
        .range(0, 10000, "hit points/s")
        .field("regenerationDelay", &FpsPlayer::regenerationDelay)
        .range(0, 600, "s")
        .field("regenerationCap", &FpsPlayer::regenerationCap)
        .range(0, 1000000, "hit points")
        .field("painOverlay", &FpsPlayer::painOverlay)
        .field("crosshair", &FpsPlayer::crosshair)
        .field("hitMarker", &FpsPlayer::hitMarker)
        .field("headMarker", &FpsPlayer::headMarker)
        .field("view", &FpsPlayer::view)
        .field("eyeHeight", &FpsPlayer::eyeHeight)
        .range(0, 5, "m")
        .field("walkSpeed", &FpsPlayer::walkSpeed)
        .range(0, 50, "m/s")
        .field("lookSensitivity", &FpsPlayer::lookSensitivity)
        .range(0, 100, "factor")
        .field("aimAssist", &FpsPlayer::aimAssist)
        .field("jumpSpeed", &FpsPlayer::jumpSpeed)
        .range(0, 50, "m/s")
        .field("gravity", &FpsPlayer::gravity)
        .range(0, 200, "m/s2")
        .field("climbSpeed", &FpsPlayer::climbSpeed)
        .range(0, 50, "m/s")
        .field("crouchDrop", &FpsPlayer::crouchDrop)
        .range(0, 5, "m")
        .field("crouchSpeed", &FpsPlayer::crouchSpeed)
        .range(0, 1, "fraction")
        .field("weapons", &FpsPlayer::weapons)
        .field("inputEnabled", &FpsPlayer::inputEnabled);
}

void FpsPlayer::awake() {
    controller_ = gameObject().getComponent<CharacterController>();
    // Starts from the rotation the player was placed with; otherwise the first look movement would
    // snap him round to face yaw zero.
    yaw_ = toEulerDegrees(transform().rotation()).y;
    // An assigned switcher wins; otherwise one is looked for beside the player, under the same
    // parent.
    if (!weapons && gameObject().parent())
        if (GameObject* w = gameObject().parent()->findChild("FPS Weapons"))
            weapons = w->getComponent<WeaponSwitcher>();
}

void FpsPlayer::onEnable() {
    shooterSystem().player = this;
}

void FpsPlayer::onDisable() {
    // Another player may have registered since, so the entry is cleared only while it still points
    // here. The cursor is likewise released only if this player was in play.
    if (shooterSystem().player == this) shooterSystem().player = nullptr;
    if (inPlay_) Cursor::setCaptured(false);
    inPlay_ = false;
}

void FpsPlayer::start() {
    gameManager = ObjectRef(find(kMissionManagerObject));
    if (GameObject* ui = find(kHudObject))
        if (GameObject* bar = ui->findChild(kHealthBarObject)) healthBar = bar->getComponent<ui::Slider>();
    if (healthBar) {
        healthBar->maxValue = maxHitPoints;
        healthBar->value = hitPoints;
    }
    if (painOverlay) painOverlay->setActive(false);
    if (hitMarker) hitMarker->setActive(false);
    // Runs last, so the hook finds the mission manager and health bar already looked up and the
    // overlays hidden.
    if (auto& hook = hooks().playerStart) hook(*this);
}

void FpsPlayer::refreshBar() {
    if (healthBar) healthBar->value = hitPoints;
}

void FpsPlayer::takeDamage(const Damage& d) {
    // Damage without a source is taken to come from ten metres back along its direction.
    const Vec3 from = d.source ? d.source->transform().position() : d.point - d.direction * 10.0f;
    // The bearing reaches the indicator through this member, because applyDamage takes only an
    // amount. It goes back to 180 afterwards so that a direct applyDamage call does not show the
    // direction of an older hit.
    hitBearing_ = damageBearing(transform().position(), yaw_, from);
    applyDamage(d.amount);
    hitBearing_ = 180;
}

void FpsPlayer::applyDamage(float amount) {
    // The limit is 1, not 0: a hit of 99.5 on 100 leaves 0.5 and kills. Later hits, and amounts of
    // zero or less, change nothing.
    if (hitPoints < 1 || amount <= 0) return;
    hitPoints -= amount;
    lastDamage_ = Time::time();
    // The controller shakes with the hit, harder for more damage.
    engine::rumble(std::min(1.0f, 0.25f + amount / 60), std::min(1.0f, amount / 40), 150 + static_cast<int>(std::min(amount, 50.0f)) * 4);
    refreshBar();
    if (auto* indicator = painOverlay ? painOverlay->getComponent<DamageIndicator>() : nullptr) {
        showFor(painOverlay, painUntil_, indicator->duration);
        indicator->show(hitBearing_);
    } else {
        showFor(painOverlay, painUntil_, 0.35);
    }
    playSound("PlayerHurt", eyePosition());
    if (hitPoints < 1) die();
}

void FpsPlayer::heal(float amount) {
    // Healing cannot revive a dead player, and a negative amount cannot be used to hurt him.
    if (isDead() || amount <= 0) return;
    hitPoints = std::min(maxHitPoints, hitPoints + amount);
    refreshBar();
}

// The latch lets the hook, the sound and the listeners run once only. The hook comes first, while
// input is still on and slow motion still as it was; the listeners come last and see both switched
// off.
void FpsPlayer::die() {
    if (deathHandled_) return;
    deathHandled_ = true;
    ++deathRuns_;
    if (auto& hook = hooks().playerDeath) hook(*this);
    playSound("PlayerDeath", eyePosition());
    inputEnabled = false;
    setSlowMotion(false);
    // Iterates over a copy, so a listener that adds or removes entries in onDeath cannot
    // invalidate the loop.
    const auto listeners = onDeath;
    for (auto& fn : listeners)
        fn();
}

void FpsPlayer::setSlowMotion(bool on) {
    // An unchanged request leaves the global time scale alone, so turning slow motion off when it
    // was never on does not overwrite a scale set elsewhere.
    if (on == slowMotion_) return;
    slowMotion_ = on;
    Time::setTimeScale(on ? 0.35f : 1.0f);
}

Vec3 FpsPlayer::eyePosition() const {
    if (view) return view->transform().position();
    return transform().position() + Vec3(0, eyeHeight, 0);
}

Vec3 FpsPlayer::aimDirection() const {
    // Pitch is applied first, then yaw. A positive turn about X tips forward downwards, hence the
    // minus sign: positive pitch looks up. Yaw 90 with pitch 0 gives (1, 0, 0).
    const Quat q = glm::angleAxis(glm::radians(yaw_), Vec3(0, 1, 0)) *
                   glm::angleAxis(glm::radians(-pitch_), Vec3(1, 0, 0));
    return q * Vec3(0, 0, 1);
}

void FpsPlayer::setLook(float yawDegrees, float pitchDegrees) {
    yaw_ = yawDegrees;
    // Stopping at 85 degrees keeps the view short of vertical, where it could tip over backwards.
    pitch_ = std::clamp(pitchDegrees, -85.0f, 85.0f);
    // The body takes only the yaw and the view only the pitch, so looking up never tilts the
    // character.
    transform().setRotation(glm::angleAxis(glm::radians(yaw_), Vec3(0, 1, 0)));
    if (view) view->transform().setLocalRotation(glm::angleAxis(glm::radians(-pitch_), Vec3(1, 0, 0)));
}

bool FpsPlayer::autoFireTargetInSight(const Vec3& direction) const {
    QueryOptions opt;
    opt.ignore = &gameObject();
    // One ray serves both tests and only its first hit counts, so a wall in front of an enemy
    // holds fire. A dead enemy falls through to the "Metal" test.
    auto hit =
        Physics::raycast(eyePosition(), direction, kAutoFireMetalRange, Physics::kDefaultRaycastLayers, opt);
    if (!hit) return false;
    if (hit->object->layer() == kEnemyLayer && hit->distance < kAutoFireEnemyRange) {
        Enemy* e = hit->object->getComponentInParent<Enemy>();
        if (e && e->alive) return true;
    }
    return hit->object->compareTag("Metal") && hit->distance < kAutoFireMetalRange;
}

void FpsPlayer::showFor(GameObject* o, double& until, double seconds) {
    if (!o) return;
    o->setActive(true);
    // A repeated call moves the end time instead of adding to it: marks shown for 0.12 seconds at
    // times 1.0 and 1.1 go out at 1.22. update does the hiding.
    until = Time::time() + seconds;
}

void FpsPlayer::look(const PlayerCommand& c) {
    if (c.look.x == 0 && c.look.y == 0) return;
    setLook(yaw_ + c.look.x, pitch_ + c.look.y);
}

void FpsPlayer::walk(const PlayerCommand& c, float dt) {
    Vec3 horizontal(0);
    if (inputEnabled) {
        Vec2 m = c.move;
        // Full forward plus full sideways has length 1.41 and is cut to 1, so diagonals are no
        // faster. Shorter input keeps its partial speed.
        if (glm::length(m) > 1) m = glm::normalize(m);
        const Quat yaw = glm::angleAxis(glm::radians(yaw_), Vec3(0, 1, 0));
        // crouch_ blends between full and crouched speed: with crouchSpeed 0.5, half-way down
        // gives 0.75 of walkSpeed.
        const float speed = walkSpeed * (1 - crouch_ * (1 - std::clamp(crouchSpeed, 0.0f, 1.0f)));
        horizontal = (yaw * Vec3(1, 0, 0) * m.x + yaw * Vec3(0, 0, 1) * m.y) * speed;
    }
    // Without a controller he just slides along the plane: no gravity, jumping or climbing.
    if (!controller_) {
        transform().translate(horizontal * dt);
        return;
    }
    if (climbing()) {
        // On the wall: forward climbs, backward climbs down; a jump pushes off.
        const float along = inputEnabled ? std::clamp(c.move.y, -1.f, 1.f) : 0.f;
        verticalSpeed_ = along * climbSpeed;
        if (inputEnabled && c.jump) {
            verticalSpeed_ = jumpSpeed * 0.5f;
            // Ends the climb at once, so climbing() is already false below and the push-off uses
            // the ordinary combined move.
            climbUntil_ = 0;
        }
    } else if (controller_->isGrounded()) {
        // A slight downward speed keeps him pressed to the floor, so the next grounded test still
        // finds it, and stops fall speed building up while he stands.
        verticalSpeed_ = -1;
        if (inputEnabled && c.jump) verticalSpeed_ = jumpSpeed;
    } else {
        verticalSpeed_ -= gravity * dt;
    }
    if (climbing()) {
        // Pressing into the wall must not eat the climb: the two parts move one after the other.
        controller_->move(horizontal * dt);
        controller_->move(Vec3(0, verticalSpeed_, 0) * dt);
        return;
    }
    controller_->move((horizontal + Vec3(0, verticalSpeed_, 0)) * dt);
    // Without this, a jump into a ceiling would hang there until gravity had used up the remaining
    // upward speed.
    if (verticalSpeed_ > 0 && (controller_->collisionFlags() & CollidedAbove)) verticalSpeed_ = 0;
}

// With a fixed step of 0.02 seconds, the climb lapses about 0.04 seconds after the last report.
void FpsPlayer::touchClimbZone() {
    // Two physics steps of grace: the zone's next report keeps the player on the wall.
    climbUntil_ = Time::time() + 2 * Time::fixedDeltaTime + 1e-4;
}

bool FpsPlayer::climbing() const {
    // Zero means no climb, and the first test keeps it from counting as one at time zero.
    return climbUntil_ > 0 && Time::time() <= climbUntil_;
}

void FpsPlayer::shoot(const PlayerCommand& c) {
    if (!weapons || !inputEnabled) return;
    // Switching comes before the weapon is fetched, so a shot in the same command comes from the
    // new one.
    if (c.switchWeapon) weapons->nextWeapon();
    Weapon* w = weapons->currentWeapon();
    aiming_ = c.aim && w;
    Aim aim;
    aim.origin = eyePosition();
    aim.direction = aimDirection();
    aim.ignore = &gameObject();
    aim.shooter = &gameObject();
    aim.zoomed = aiming_;
    // Grenades do not depend on the weapon in hand, so they are handled before the return for
    // having none.
    if (c.grenade)
        if (GrenadeWeapon* g = weapons->grenade()) g->tryFire(aim);
    if (!w) return;
    if (c.reload) w->reloadIfNeeded();
    // The sight ray is cast only when the trigger is not already pulled.
    const bool fire = c.fire || (autoFire && autoFireTargetInSight());
    if (!fire) return;
    const ShotResult r = w->tryFire(aim);
    // A tick in the hand for each shot, a firmer one for a hit.
    if (r.fired) engine::rumble(r.hitEnemy ? 0.35f : 0.12f, r.hitEnemy ? 0.55f : 0.18f, r.hitEnemy ? 45 : 18);
    if (!r.hitEnemy) return;
    // A head hit holds its mark a little longer, so the two read apart in a burst too.
    showFor(hitMarker, markerUntil_, r.hitHead ? 0.2 : 0.12);
    // The head mark has no timer here; each hit sets it, so a body hit after a head hit turns it
    // off.
    if (headMarker && headMarker->activeSelf() != r.hitHead) headMarker->setActive(r.hitHead);
}

void FpsPlayer::regenerate(float dt) {
    // Returning at the cap matters: a player healed to 80 with a cap of 50 would otherwise be
    // pulled down to 50 by the min below.
    if (!healthRegeneration || isDead() || hitPoints >= regenerationCap) return;
    if (Time::time() - lastDamage_ < regenerationDelay) return;
    hitPoints = std::min(regenerationCap, hitPoints + regenerationRate * dt);
    refreshBar();
}

void FpsPlayer::holdCursor() {
    const bool play = inputEnabled && !isDead();
    // Capture is requested only when play starts or stops. Asking every frame would take the mouse
    // straight back after Escape.
    if (play != inPlay_) {
        inPlay_ = play;
        Cursor::setCaptured(play);
        return;
    }
    // Escape freed the mouse; a click in the game takes it back.
    if (play && !Cursor::captured())
        for (const PointerEvent& e : pointerEvents())
            if (e.fromMouse && e.phase == PointerEvent::Phase::Down) {
                Cursor::setCaptured(true);
                break;
            }
}

// Eases crouch_ between 0 standing and 1 fully down. Losing input or starting to climb makes him
// rise. Only the view is lowered here; the controller's size is not touched.
void FpsPlayer::crouch(const PlayerCommand& c, float dt) {
    // A quarter of a second down or up.
    const float target = inputEnabled && c.crouch && !climbing() ? 1.0f : 0.0f;
    const float step = dt * 4;
    const float next = crouch_ < target ? std::min(target, crouch_ + step) : std::max(target, crouch_ - step);
    if (next == crouch_) return;
    // The standing height is the view's own, taken as a crouch begins.
    if (crouch_ == 0 && view) viewStandY_ = view->transform().localPosition().y;
    crouch_ = next;
    if (!view) return;
    Vec3 p = view->transform().localPosition();
    // A standing height of 1.6 and a drop of 0.6 put the view at 1.3 half-way down.
    p.y = viewStandY_ - crouchDrop * crouch_;
    view->transform().setLocalPosition(p);
}

void FpsPlayer::zoom() {
    if (!view || !weapons) return;
    auto* camera = view->getComponent<Camera>();
    Weapon* w = weapons->currentWeapon();
    if (camera && w) camera->fieldOfView = w->currentFieldOfView(aiming_);
}

void FpsPlayer::assistAim(PlayerCommand& command, float dt) const {
    const Weapon* w = weapons ? weapons->currentWeapon() : nullptr;
    // The weapon's range limits which body parts can attract the aim; with no weapon 120 stands
    // in.
    const auto parts = AimAssist::partsInSight(*this, w ? w->range : 120.0f);
    const bool moving = command.look != Vec2(0, 0) || glm::length(command.move) > 0.1f;
    command.look = assist_.assisted(command.look, parts, moving, dt);
}

void FpsPlayer::update() {
    // Comes before the time check, so the cursor is still handled on frames where time stands
    // still.
    holdCursor();
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    // This frame's command, from the pilot when one plays the player, otherwise from the person's
    // input; without input the player only falls.
    PlayerCommand command;
    if (inputEnabled) {
        PlayerPilot* pilot = shooterSystem().pilot.get();
        command = pilot ? pilot->command(*this, dt) : PlayerCommand::fromInput(input(), lookSensitivity);
        // Assistance is for touch play only and alters the look before it is applied; a pilot's
        // aim is left as given.
        if (!pilot && aimAssist && input().touchHeld) assistAim(command, dt);
    }
    if (inputEnabled) look(command);
    // Crouching before walking lets the speed follow this frame's height.
    crouch(command, dt);
    walk(command, dt);
    shoot(command);
    regenerate(dt);
    zoom();
    const double now = Time::time();
    // These timers run with input off too, so marks still disappear after death. Zero means
    // nothing is waiting to be hidden.
    if (painOverlay && painUntil_ > 0 && now >= painUntil_) {
        painOverlay->setActive(false);
        painUntil_ = 0;
    }
    if (hitMarker && markerUntil_ > 0 && now >= markerUntil_) {
        hitMarker->setActive(false);
        markerUntil_ = 0;
    }
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::FpsPlayer, "FpsPlayer");
