/*
 * Finds a gun's muzzle and ejection port from its mesh, and poses the arms and gun for each frame.
 * An update turns the action into a clip name and a time in that clip, sends the events passed
 * since the last time, then samples both models at that same time. The arms may blend from their
 * previous pose, while the gun's pose switches at once. Matrices are built last, so the gun's root
 * follows the blended arms.
 */
#include "packages/shooter/ArmsAnimation.h"

#include <algorithm>
#include <cmath>

namespace shooter {

using namespace engine;

namespace {
constexpr float kFade = 0.12f; // seconds a change of clip cross-fades over

Vec3 bindPosition(const ModelData& m, int bone) {
    if (bone < 0) return Vec3(0);
    // Inverting the inverse bind matrix gives the bone's bind transform, whose last column is its
    // position.
    return Vec3(glm::inverse(m.skeleton.bones[static_cast<size_t>(bone)].inverseBind)[3]);
}
} // namespace

GunPlaces findGunPlaces(const ModelData& gun) {
    GunPlaces g;
    if (gun.vertices.empty()) return g;
    float front = -1e9f;
    for (const SkinVertex& v : gun.vertices)
        front = std::max(front, v.position.z);
    Vec3 sum(0);
    int n = 0;
    for (const SkinVertex& v : gun.vertices)
        if (v.position.z > front - 0.01f) {
            sum += v.position;
            ++n;
        }
    g.muzzle = sum / float(n);
    // Averaging pulls z back: vertices at 0.600 and 0.594 give 0.597, so the foremost z is
    // restored.
    g.muzzle.z = front;
    int bolt = gun.skeleton.find("Bolt");
    if (bolt < 0) bolt = gun.skeleton.find("Slide");
    if (bolt >= 0) {
        // The port is on the right of the receiver, level with the bolt.
        const Vec3 at = bindPosition(gun, bolt);
        float right = at.x;
        for (const SkinVertex& v : gun.vertices)
            if (std::abs(v.position.z - at.z) < 0.03f && std::abs(v.position.y - at.y) < 0.03f)
                right = std::max(right, v.position.x);
        // Without either bone this is not reached, and the default ejection place stays.
        g.ejection = Vec3(right, at.y, at.z);
    }
    return g;
}

ArmsAnimation::ArmsAnimation(ModelRef arms, ModelRef gun, std::string gunName)
    : arms_(std::move(arms)), gun_(std::move(gun)), gunName_(std::move(gunName)) {
    armsGunBone_ = arms_->skeleton.find("Gun");
    gunRootBone_ = gun_->skeleton.find("Gun");
    // The body reads the members because the parameters have been moved from.
    bindPose(arms_->skeleton, armsPose_);
    bindPose(gun_->skeleton, gunPose_);
}

std::string ArmsAnimation::clipFor(ArmsAction action) const {
    switch (action) {
    case ArmsAction::Idle: return gunName_ + ".Idle";
    case ArmsAction::Fire: return gunName_ + ".Fire";
    case ArmsAction::Reload: return gunName_ + ".Reload";
    case ArmsAction::ReloadEmpty: return gunName_ + ".ReloadEmpty";
    case ArmsAction::SwitchIn: return gunName_ + ".SwitchIn";
    case ArmsAction::Throw: return "Grenade.Throw";
    }
    return gunName_ + ".Idle";
}

Vec3 ArmsAnimation::gripRest() const {
    return bindPosition(*arms_, armsGunBone_);
}

float ArmsAnimation::clipLength(ArmsAction action) const {
    const int i = arms_->findClip(clipFor(action));
    return i >= 0 ? arms_->clips[static_cast<size_t>(i)].duration() : 0;
}

void ArmsAnimation::update(ArmsAction action, float progress, float dt, float fireInterval, const EventSink& events) {
    const std::string name = clipFor(action);
    const int armsClip = arms_->findClip(name);
    const Clip* clip = armsClip >= 0 ? &arms_->clips[static_cast<size_t>(armsClip)] : nullptr;
    const float length = clip ? clip->duration() : 0;
    const bool loop = action == ArmsAction::Idle;
    const bool changed = name != clipName_;

    float t = 0;
    switch (action) {
    // Time grows past the clip's length here; wrapping is left to the calls given the loop flag.
    case ArmsAction::Idle: t = (changed ? 0 : time_) + dt; break;
    case ArmsAction::Reload:
    case ArmsAction::ReloadEmpty:
    case ArmsAction::SwitchIn: t = std::clamp(progress, 0.0f, 1.0f) * length; break;
    case ArmsAction::Fire:
        // With a 0.3 s clip and a 0.1 s interval, 0.05 s of progress gives 0.15 s, half the clip.
        t = fireInterval > 0 && fireInterval < length ? progress * length / fireInterval : progress;
        break;
    case ArmsAction::Throw: t = progress; break;
    }
    // A missing clip has length 0, which holds a non-looping action at time 0.
    if (!loop) t = std::min(t, length);

    if (clip && events) {
        // A clip begun this frame gives its events from its very start; a loop wraps.
        const float from = changed || (!loop && t < time_) ? -1e-4f : time_;
        // An action held at its clip's end has t equal to the stored time, so its events are not
        // sent again.
        if (t > from) clipEvents(*clip, from, t, loop, events);
    }
    if (changed) {
        // A gun coming up starts from below the view at once; other changes blend from the pose held.
        fadeFrom_ = armsPose_;
        fade_ = action == ArmsAction::SwitchIn || clipName_.empty() ? 0 : kFade;
    }
    // Stored only now, since the checks above compare against the previous frame's name and time.
    clipName_ = name;
    action_ = action;
    time_ = t;

    if (clip) sampleClip(*clip, arms_->skeleton, t, loop, armsPose_);
    else bindPose(arms_->skeleton, armsPose_);
    if (fade_ > 0) {
        // With 0.12 s left and a 0.03 s frame, 0.09 s remains and the new pose weighs 0.25.
        fade_ = std::max(0.0f, fade_ - dt);
        scratch_ = armsPose_;
        armsPose_ = fadeFrom_;
        blendPose(armsPose_, scratch_, 1 - fade_ / kFade);
    }
    const int gunClip = gun_->findClip(name);
    if (gunClip >= 0) sampleClip(gun_->clips[static_cast<size_t>(gunClip)], gun_->skeleton, t, loop, gunPose_);
    else bindPose(gun_->skeleton, gunPose_);

    modelSpace(arms_->skeleton, armsPose_, armsBones_);
    modelSpace(gun_->skeleton, gunPose_, gunBones_);
    skinningMatrices(arms_->skeleton, armsBones_, armsSkin_);
    skinningMatrices(gun_->skeleton, gunBones_, gunSkin_);
    // The gun's root goes where the arms' "Gun" bone is now; its own bones ride on top.
    if (armsGunBone_ >= 0 && gunRootBone_ >= 0)
        gunRoot_ = armsBones_[static_cast<size_t>(armsGunBone_)] *
                   glm::inverse(gunBones_[static_cast<size_t>(gunRootBone_)]);
    else
        gunRoot_ = Mat4(1);
}

} // namespace shooter
