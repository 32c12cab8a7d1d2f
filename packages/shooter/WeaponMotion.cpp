/*
 * Animates the weapon in hand once a frame. lateUpdate measures walking speed, compares the shot
 * and throw counters with the values it kept, and then takes one of two paths: poseArms when both
 * the arms and the gun have models, or a direct offset of the gun's object otherwise. Each gun's
 * starting pose is captured in a Rest the first time it is in hand, and the offsets are applied to
 * that pose rather than accumulated. Shots feed kick_, the sinceShot_ timer and a small pool of
 * spent cases that moveCases flies and hides.
 */
#include "packages/shooter/WeaponMotion.h"

#include "engine/core/Random.h"
#include "engine/anim/ModelFile.h"
#include "engine/core/Time.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/ShooterSystem.h"
#include "packages/shooter/Weapon.h"
#include "packages/shooter/WeaponSwitcher.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace shooter {

using namespace engine;

namespace {
constexpr size_t kCases = 8;
constexpr float kCaseLife = 0.6f;

// Clamped ease curve, flat at both ends, so motions start and stop without a jerk: 0.25 gives
// 0.156 and 0.5 gives 0.5.
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
// 0 outside [from, to], rising over the first `edge` of it and falling over the last.
float plateau(float p, float from, float to, float edge) {
    if (p <= from || p >= to) return 0;
    // When the two edges overlap, the top stays below 1: from 0.25 to 0.75 with edge 0.3, the
    // middle p = 0.5 gives smooth(0.833), about 0.93.
    return std::min(smooth((p - from) / edge), smooth((to - p) / edge));
}
Quat aroundX(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Vec3(1, 0, 0));
}
Quat aroundZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1));
}
// The sound a clip's event makes, where the hands work the gun; empty for the shot and the throw,
// which the weapons sound themselves.
std::string soundOfEvent(const std::string& event) {
    static const std::pair<const char*, const char*> kSounds[] = {
        {"mag_out", "MagOut"}, {"mag_in", "MagIn"}, {"bolt", "Bolt"},
        {"pump", "Pump"},      {"shell_in", "ShellIn"}, {"pin", "GrenadePin"},
    };
    for (const auto& [e, sound] : kSounds)
        if (event == e) return sound;
    return {};
}
SkinnedMeshRenderer* drawnModel(GameObject* o) {
    if (!o) return nullptr;
    auto* r = o->getComponent<SkinnedMeshRenderer>();
    return r && r->modelData() ? r : nullptr;
}
} // namespace

void WeaponMotion::awake() {
    switcher_ = gameObject().getComponent<WeaponSwitcher>();
    last_ = transform().position();
    armsObject_ = gameObject().findChild("Arms");
}

std::string WeaponMotion::armsClip() const {
    return posed_ && posed_->arms ? posed_->arms->clipName() : std::string();
}
float WeaponMotion::armsClipTime() const {
    return posed_ && posed_->arms ? posed_->arms->clipTime() : 0.0f;
}

// Finds or creates the gun's record. The first call must come before the gun is moved, because its
// local pose at that moment becomes the rest pose that offsets are added to and that a put-away
// gun returns to. Whether the gun uses the modelled arms is settled here too, and kept.
WeaponMotion::Rest* WeaponMotion::restOf(Weapon& w) {
    for (Rest& r : rests_)
        if (r.weapon.get() == &w) return &r;
    Rest r;
    r.weapon = &w;
    r.position = w.transform().localPosition();
    r.rotation = w.transform().localRotation();
    if (GameObject* mag = w.gameObject().findChild("Magazine")) {
        r.magazine = mag;
        r.magazinePosition = mag->transform().localPosition();
    }
    if (w.muzzleFlash) {
        r.flash = w.muzzleFlash;
        r.flashScale = w.muzzleFlash->transform().localScale();
    }
    SkinnedMeshRenderer* arms = drawnModel(armsObject_.get());
    SkinnedMeshRenderer* gun = drawnModel(&w.gameObject());
    if (arms && gun) {
        r.arms = std::make_unique<ArmsAnimation>(arms->modelData(), gun->modelData(), w.gameObject().name());
        r.places = findGunPlaces(*gun->modelData());
        // The flash sits on the model's muzzle, in the gun's own frame.
        if (GameObject* f = r.flash.get(); f && f->parent() == &w.gameObject())
            f->transform().setLocalPosition(r.places.muzzle);
    }
    rests_.push_back(std::move(r));
    return &rests_.back();
}

void WeaponMotion::shot(Rest& r) {
    // Shots in quick succession add up but stop at 1.6; with the default fields that is 7.2 cm
    // back and 7.2 degrees up.
    kick_ = std::min(1.6f, kick_ + 1);
    // The flash never looks the same twice: a new turn and size each shot.
    if (GameObject* f = r.flash.get()) {
        f->transform().setLocalRotation(aroundZ(Random::range(0.0f, 360.0f)));
        f->transform().setLocalScale(r.flashScale * Random::range(0.75f, 1.3f));
    }
    if (r.arms) {
        sinceShot_ = 0;
        const Transform& gun = r.weapon->transform();
        // The ejection point is in the gun's frame, so the gun's local pose turns and shifts it.
        // poseArms runs later in the frame, so this uses the pose the gun was last given.
        throwCase(r, gun.localPosition() + gun.localRotation() * r.places.ejection);
    } else {
        // Out of the ejection port on the right of the receiver, up and to the right, a little back.
        throwCase(r, r.position + Vec3(0.035f, 0.045f, 0.03f));
    }
}

void WeaponMotion::throwCase(const Rest& r, const Vec3& port) {
    Case* slot = nullptr;
    // A slot is free when its case has outlived kCaseLife or its object is gone. Failing that, the
    // pool grows up to kCases, and after that the case with the greatest age is taken over in
    // mid-flight.
    for (Case& c : cases_)
        if (c.age >= kCaseLife || !c.object) slot = &c;
    if (!slot && cases_.size() < kCases) slot = &cases_.emplace_back();
    if (!slot) slot = &*std::max_element(cases_.begin(), cases_.end(),
                                         [](const Case& a, const Case& b) { return a.age < b.age; });
    if (!slot->object) {
        GameObject* o = GameObject::create("Case", &gameObject());
        o->transform().setLocalScale(Vec3(0.011f, 0.011f, 0.032f));
        auto* look = o->addComponent<MeshRenderer>();
        look->mesh = Mesh::primitive(PrimitiveType::Cylinder);
        look->material.color = caseColor;
        slot->object = o;
    }
    GameObject* o = slot->object.get();
    o->setLayer(r.weapon->gameObject().layer());
    o->setActive(true);
    o->transform().setLocalPosition(port);
    o->transform().setLocalRotation(aroundX(90));
    slot->velocity = Vec3(Random::range(1.1f, 1.6f), Random::range(1.2f, 1.8f), Random::range(-0.5f, -0.1f));
    slot->age = 0;
    ++casesThrown_;
}

void WeaponMotion::moveCases(float dt) {
    for (Case& c : cases_) {
        GameObject* o = c.object.get();
        if (!o || c.age >= kCaseLife) continue;
        c.age += dt;
        if (c.age >= kCaseLife) {
            o->setActive(false);
            continue;
        }
        c.velocity.y -= 9.8f * dt;
        Transform& t = o->transform();
        t.setLocalPosition(t.localPosition() + c.velocity * dt);
        t.setLocalRotation(t.localRotation() * glm::angleAxis(dt * 25.0f, Vec3(0, 1, 0)));
    }
}

void WeaponMotion::onDisable() {
    for (Case& c : cases_)
        if (GameObject* o = c.object.get()) o->setActive(false);
    // The huge age marks the slots as free, so moveCases leaves the hidden cases alone once the
    // component is enabled again.
    for (Case& c : cases_)
        c.age = 1e9f;
}

void WeaponMotion::lateUpdate() {
    const float dt = Time::deltaTime();
    // The speed below is divided by dt, so a frame in which no time passes stops here, with last_
    // left as it was.
    if (!switcher_ || dt <= 0) return;
    moveCases(dt);

    // Walking sway follows how fast the hands travel over the ground.
    const Vec3 at = transform().position();
    const Vec3 moved = at - last_;
    last_ = at;
    const float speed = glm::length(Vec3(moved.x, 0, moved.z)) / dt;
    // Full sway is reached at 4.5 m/s. A speed of 20 or more counts as no walking at all, so a
    // sudden jump in position doesn't shake the gun.
    const float target = speed < 20 ? std::clamp(speed / 4.5f, 0.0f, 1.0f) : 0.0f;
    walk_ += (target - walk_) * std::min(1.0f, dt * 8);
    walkPhase_ += std::min(speed, 20.0f) * dt * 2.4f;

    sinceShot_ += dt;
    sinceThrow_ += dt;
    if (const GrenadeWeapon* g = switcher_->grenade(); g && g->thrown() != thrown_) {
        if (g->thrown() > thrown_) sinceThrow_ = 0;
        thrown_ = g->thrown();
    }

    Weapon* w = switcher_->currentWeapon();
    GameObject* arms = armsObject_.get();
    if (!w) {
        // Forgetting the gun makes the next one, even if it is the same one, go through the newly
        // held branch below.
        held_ = nullptr;
        if (arms) arms->setActive(false);
        return;
    }
    Rest& r = *restOf(*w);
    if (w != held_) {
        sinceShot_ = 1e9f;
        reloading_ = false;
        // The gun put away goes back to its place, ready for next time.
        for (Rest& other : rests_)
            if (Weapon* o = other.weapon.get(); o && o != w) {
                o->transform().setLocalPosition(other.position);
                o->transform().setLocalRotation(other.rotation);
            }
        held_ = w;
        // Taking over the gun's present count keeps shots counted before it was in hand from
        // kicking it now.
        shots_ = w->shotsFired();
    } else if (w->shotsFired() > shots_) {
        shots_ = w->shotsFired();
        shot(r);
    }
    // Exponential decay settles the same way at any frame rate: with settle at 16, about 77% of
    // the kick is left after 1/60 s.
    kick_ *= std::exp(-settle * dt);

    float deadDrop = 0;
    if (const FpsPlayer* p = switcher_->player.get(); p && p->isDead()) {
        // The fall takes 0.4 s and ends at a deadDrop of 1.6, which with the default switchDrop is
        // 0.51 m down, with 64 degrees of tilt.
        dead_ = std::min(1.0f, dead_ + dt * 2.5f);
        deadDrop = smooth(dead_) * 1.6f;
    }
    if (r.arms) {
        poseArms(r, *w, deadDrop, dt);
        return;
    }
    if (arms) arms->setActive(false);

    const float progress = w->reloadProgress();
    const float reload = progress < 0 ? 0.0f : plateau(progress, 0.0f, 1.0f, 0.2f);
    const float magOut = progress < 0 ? 0.0f : plateau(progress, 0.25f, 0.75f, 0.3f);
    // A newly chosen gun comes up from below; a dead man's gun goes down out of sight.
    const float raise = std::max(1 - smooth(switcher_->switchProgress()), deadDrop);

    offset_ = Vec3(bob * walk_ * std::sin(walkPhase_),
                   -bob * walk_ * std::abs(std::cos(walkPhase_)) - reloadDrop * reload - switchDrop * raise,
                   -kickBack * kick_);
    w->transform().setLocalPosition(r.position + offset_);
    w->transform().setLocalRotation(r.rotation * aroundX(-kickPitch * kick_ - 12 * reload + 40 * raise) *
                                    aroundZ(reloadTilt * reload));
    if (GameObject* mag = r.magazine.get())
        mag->transform().setLocalPosition(r.magazinePosition + Vec3(0, -0.2f * magOut, 0.02f * magOut));
}

// Picks the action by priority: switching in, reload, throw, fire, then idle. The progress it
// hands back is a fraction from 0 to 1 for the switch and the reload, but seconds since the event
// for the throw and the shot, and 0 for idle.
ArmsAction WeaponMotion::actionOf(Rest& r, Weapon& w, float& progress) {
    progress = 0;
    if (const float s = switcher_->switchProgress(); s < 1) {
        progress = s;
        return ArmsAction::SwitchIn;
    }
    if (const float p = w.reloadProgress(); p >= 0) {
        if (!reloading_) emptyReload_ = w.bulletsLeft == 0; // the bolt is worked only after a dry clip
        reloading_ = true;
        progress = p;
        return emptyReload_ ? ArmsAction::ReloadEmpty : ArmsAction::Reload;
    }
    reloading_ = false;
    if (sinceThrow_ < r.arms->clipLength(ArmsAction::Throw)) {
        progress = sinceThrow_;
        return ArmsAction::Throw;
    }
    float fireSpan = r.arms->clipLength(ArmsAction::Fire);
    // At 10 shots a second the fire action ends after 0.1 s at the latest, even if its clip is
    // longer.
    if (w.fireRate > 0) fireSpan = std::min(fireSpan, 1 / w.fireRate);
    if (sinceShot_ < fireSpan) {
        progress = sinceShot_;
        return ArmsAction::Fire;
    }
    return ArmsAction::Idle;
}

void WeaponMotion::poseArms(Rest& r, Weapon& w, float deadDrop, float dt) {
    GameObject* arms = armsObject_.get();
    arms->setActive(true);
    float progress = 0;
    const ArmsAction action = actionOf(r, w, progress);
    const Vec3 ear = transform().position();
    r.arms->update(action, progress, dt, w.fireRate > 0 ? 1 / w.fireRate : 0, [&](const ClipEvent& e) {
        if (const std::string sound = soundOfEvent(e.name); !sound.empty()) playSound(sound, ear);
    });
    posed_ = &r;

    // The kick and the sway move the arms, turning them about the grip; a dead man's go down.
    offset_ = Vec3(bob * walk_ * std::sin(walkPhase_),
                   -bob * walk_ * std::abs(std::cos(walkPhase_)) - switchDrop * deadDrop, -kickBack * kick_);
    const Quat tilt = aroundX(-kickPitch * kick_ + 40 * deadDrop);
    const Vec3 grip = r.arms->gripRest();
    // Turning about the arms' origin alone would swing the hands away. This position holds the
    // grip in place under the tilt, since tilt * grip + armsAt equals grip + offset_.
    const Vec3 armsAt = offset_ + grip - tilt * grip;
    arms->transform().setLocalPosition(armsAt);
    arms->transform().setLocalRotation(tilt);
    const Mat4 gun = glm::translate(Mat4(1), armsAt) * glm::mat4_cast(tilt) * r.arms->gunRoot();
    w.transform().setLocalPosition(Vec3(gun[3]));
    w.transform().setLocalRotation(glm::normalize(glm::quat_cast(glm::mat3(gun))));
    if (auto* look = arms->getComponent<SkinnedMeshRenderer>()) look->skin = r.arms->armsSkin();
    if (auto* look = w.gameObject().getComponent<SkinnedMeshRenderer>()) look->skin = r.arms->gunSkin();
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::WeaponMotion, "WeaponMotion");
