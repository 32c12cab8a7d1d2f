/*
 * Turns movement inputs and one-shot requests into a bone pose, once per update. Each update lists
 * the locomotion loops with weights, blends them into one pose, lays the aim loop and an action
 * over the upper body, adds a hit, and cross-fades from an older pose if a fade is running. A fall
 * replaces all of that except the fade. The request methods only record a clip and a start time,
 * so nothing moves until the next update. The finished pose stays stored between updates, because
 * a new fade starts from a copy of it.
 */
#include "engine/anim/BodyAnimation.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Also sets the pace of the crouch and aim blends: 1 / 0.25 is 4 a second, so a full change takes
// a quarter of a second.
constexpr float kFade = 0.25f; // seconds a change of state cross-fades over
constexpr float kActionIn = 0.1f, kActionOut = 0.15f;

} // namespace

BodyAnimation::BodyAnimation(ModelRef model, BodyClipNames names) : model_(std::move(model)), names_(std::move(names)) {
    // A missing clip gives -1, which the blend later skips.
    auto find = [&](const std::string& n) { return model_->findClip(n); };
    idle_ = find(names_.idle), alertIdle_ = find(names_.alertIdle), walk_ = find(names_.walk), run_ = find(names_.run);
    strafeL_ = find(names_.strafeLeft), strafeR_ = find(names_.strafeRight);
    crouch_ = find(names_.crouch), crouchWalk_ = find(names_.crouchWalk), aim_ = find(names_.aim);
    upperMask_ = boneMask(model_->skeleton, names_.upperBody);
    // Starting from the bind pose gives the getters valid matrices, and a fade something to start
    // from, before the first update.
    bindPose(model_->skeleton, pose_);
    modelSpace(model_->skeleton, pose_, bones_);
    skinningMatrices(model_->skeleton, bones_, skin_);
}

bool BodyAnimation::play(std::string_view name) {
    const int c = model_->findClip(name);
    if (c < 0 || falling()) return false;
    action_ = {c, 0};
    return true;
}

bool BodyAnimation::react(std::string_view name) {
    const int c = model_->findClip(name);
    if (c < 0 || falling()) return false;
    hit_ = {c, 0};
    return true;
}

bool BodyAnimation::fall(std::string_view name) {
    const int c = model_->findClip(name);
    if (c < 0 || falling()) return false;
    fall_ = {c, 0};
    // The falling branch of the update never advances these two, so they are dropped here.
    action_ = hit_ = {};
    startFade(0.2f);
    return true;
}

bool BodyAnimation::fallen() const {
    // The update clamps the time to the duration, so the comparison is met exactly at the end; a
    // clip of one frame counts as fallen at once.
    return falling() && fall_.time >= clip(fall_.clip)->duration();
}

float BodyAnimation::loopSpeed(int c, float fallback) const {
    const Clip* k = clip(c);
    return k && k->speed > 0 ? k->speed : fallback;
}

void BodyAnimation::startFade(float seconds) {
    // If a fade is already running, the pose is its blended result, so a second change continues
    // from what is on screen without a jump.
    fadeFrom_ = pose_;
    fadeLeft_ = fadeTime_ = seconds;
}

// Fills `out` with the loops for the current inputs. The shares add up to 1 when every clip
// exists; a missing clip leaves less, which the update evens out by dividing by the running total.
void BodyAnimation::locomotion(std::vector<Weighted>& out) const {
    out.clear();
    auto add = [&](int c, float w, float rate) {
        if (c >= 0 && w > 1e-4f) out.push_back({c, w, rate});
    };
    const float speed = std::max(0.0f, std::isfinite(in_.speed) ? in_.speed : 0.0f);
    const float dir = glm::radians(std::isfinite(in_.direction) ? in_.direction : 0.0f);
    const float ahead = std::cos(dir), side = std::sin(dir);
    // 0 straight ahead or back, 1 straight sideways, and 0.5 at 45 degrees.
    const float sideShare = std::abs(side) / std::max(1e-4f, std::abs(ahead) + std::abs(side));
    const float standing = 1 - crouchBlend_;
    // Keeping run at least 0.1 above walk means the division for `toRun` cannot be by zero,
    // whatever speeds the clips carry.
    const float walkSpeed = loopSpeed(walk_, 1.5f), runSpeed = std::max(loopSpeed(run_, 4.5f), walkSpeed + 0.1f);
    // Standing: idle, then walk, then run, by speed; the moving share split between ahead (walk
    // and run, backwards when going back) and aside (the strafes).
    if (standing > 0) {
        const int idle = in_.alert && alertIdle_ >= 0 ? alertIdle_ : idle_;
        const float moving = std::clamp(speed / walkSpeed, 0.0f, 1.0f);
        add(idle, standing * (1 - moving), 1);
        // With walk at 1.5 and run at 4.5, a speed of 3 straight ahead gives 0.5: half walk at
        // rate 2, half run at rate 0.67.
        const float toRun = std::clamp((speed - walkSpeed) / (runSpeed - walkSpeed), 0.0f, 1.0f);
        const float forward = standing * moving * (1 - sideShare);
        const float sign = ahead < 0 ? -1.0f : 1.0f;
        add(walk_, forward * (1 - toRun), sign * std::clamp(speed / walkSpeed, 0.5f, 2.0f));
        add(run_, forward * toRun, sign * std::clamp(speed / runSpeed, 0.5f, 2.0f));
        const int strafe = side < 0 ? strafeL_ : strafeR_;
        add(strafe, standing * moving * sideShare,
            std::clamp(speed / loopSpeed(strafe, walkSpeed), 0.5f, 2.5f));
    }
    if (crouchBlend_ > 0) {
        // There are no crouched strafes, so sideways movement uses this same loop; its rate turns
        // negative only past about 107 degrees, where the cosine drops below -0.3.
        const float crouchSpeed = loopSpeed(crouchWalk_, 1.0f);
        const float moving = std::clamp(speed / crouchSpeed, 0.0f, 1.0f);
        add(crouch_, crouchBlend_ * (1 - moving), 1);
        add(crouchWalk_, crouchBlend_ * moving,
            (ahead < -0.3f ? -1.0f : 1.0f) * std::clamp(speed / crouchSpeed, 0.5f, 2.0f));
    }
}

void BodyAnimation::update(float dt, const EventSink& events) {
    // A non-finite step counts as no time, and a long stall advances the body by one second at
    // most.
    dt = std::isfinite(dt) ? std::clamp(dt, 0.0f, 1.0f) : 0.0f;
    const Skeleton& sk = model_->skeleton;
    auto emit = [&](int c, float from, float to, bool loop) {
        if (events && to > from) clipEvents(*clip(c), from, to, loop, events);
    };
    weights_.clear();
    if (falling()) {
        const Clip& k = *clip(fall_.clip);
        const float from = fall_.time;
        fall_.time = std::min(fall_.time + dt, k.duration());
        // The first range starts at -1 so that an event keyed at time 0 lies inside it and not on
        // its edge.
        emit(fall_.clip, from == 0 ? -1.0f : from, fall_.time, false);
        sampleClip(k, sk, fall_.time, false, pose_);
        weights_.push_back({fall_.clip, 1, 1});
    } else {
        // The alert flag swaps the idle clip outright, so it needs a fade; crouch and aim ease
        // through their own blends below.
        if (in_.alert != wasAlert_) startFade(kFade);
        wasAlert_ = in_.alert;
        auto toward = [dt](float v, float target, float rate) {
            return v < target ? std::min(target, v + rate * dt) : std::max(target, v - rate * dt);
        };
        crouchBlend_ = toward(crouchBlend_, in_.crouch ? 1.0f : 0.0f, 1 / kFade);
        aimBlend_ = toward(aimBlend_, std::clamp(std::isfinite(in_.aim) ? in_.aim : 0.0f, 0.0f, 1.0f), 1 / kFade);
        locomotion(weights_);

        // The moving loops share one phase, advanced at their weighted pace; idles keep their own time.
        float pace = 0, movingWeight = 0;
        int lead = -1;
        float leadWeight = 0;
        for (const Weighted& w : weights_) {
            const bool idle = w.clip == idle_ || w.clip == alertIdle_ || w.clip == crouch_;
            if (idle) continue;
            const float length = std::max(clip(w.clip)->duration(), 1e-3f);
            // Cycles a second, weighted: a 1 s walk at weight 0.5 and rate 2 adds 1.0. Dividing by
            // the moving weight below makes it an average. With no moving loop the phase holds
            // where it was.
            pace += w.weight * w.rate / length;
            movingWeight += w.weight;
            if (w.weight > leadWeight) lead = w.clip, leadWeight = w.weight;
        }
        const float lastPhase = phase_;
        if (movingWeight > 0) phase_ += dt * pace / movingWeight;
        // Steps sound from the loop that leads the blend, once it carries the body.
        if (lead >= 0 && leadWeight >= 0.3f) {
            const float length = clip(lead)->duration();
            // Ordered because the phase can also run down, and taken before the wrap below so that
            // a step across the loop point, say 0.95 to 1.02, stays one range.
            const float a = std::min(lastPhase, phase_), b = std::max(lastPhase, phase_);
            emit(lead, a * length, b * length, true);
        }
        phase_ -= std::floor(phase_);
        const float lastIdle = idleTime_;
        idleTime_ += dt;

        bool first = true;
        float total = 0;
        for (const Weighted& w : weights_) {
            const Clip& k = *clip(w.clip);
            const bool idle = w.clip == idle_ || w.clip == alertIdle_ || w.clip == crouch_;
            if (idle && w.weight >= 0.5f) emit(w.clip, lastIdle, idleTime_, true);
            const float t = idle ? idleTime_ : (w.rate < 0 ? 1 - phase_ : phase_) * k.duration();
            sampleClip(k, sk, t, true, first ? pose_ : scratch_);
            total += w.weight;
            // Dividing by the total so far gives a true weighted average. Weights 0.2, 0.3 and 0.5
            // blend by 0.3 / 0.5 = 0.6, then by 0.5 / 1 = 0.5, which leaves the clips shares of
            // 0.2, 0.3 and 0.5.
            if (!first) blendPose(pose_, scratch_, w.weight / total);
            first = false;
        }
        // With no loop to sample, the pose would still hold last frame's layers, and a hit would
        // be added to it again each update.
        if (first) bindPose(sk, pose_);

        // The upper body: the aim loop, then an action over it.
        if (aim_ >= 0 && aimBlend_ > 0) {
            aimTime_ += dt;
            sampleClip(*clip(aim_), sk, aimTime_, true, scratch_);
            blendPose(pose_, scratch_, aimBlend_, &upperMask_);
            weights_.push_back({aim_, aimBlend_, 1});
        }
        if (action_.clip >= 0) {
            const Clip& k = *clip(action_.clip);
            const float from = action_.time;
            action_.time += dt;
            emit(action_.clip, from == 0 ? -1.0f : from, std::min(action_.time, k.duration()), false);
            // The smaller of the two ramps wins. In a 1 s action the weight is 0.5 at 0.05 s and
            // again at 0.925 s; a clip shorter than 0.25 s never reaches full weight.
            const float w = std::clamp(std::min(action_.time / kActionIn, (k.duration() - action_.time) / kActionOut),
                                       0.0f, 1.0f);
            sampleClip(k, sk, action_.time, false, scratch_);
            blendPose(pose_, scratch_, w, &upperMask_);
            weights_.push_back({action_.clip, w, 1});
            if (action_.time >= k.duration()) action_ = {};
        }
        if (hit_.clip >= 0) {
            const Clip& k = *clip(hit_.clip);
            const float from = hit_.time;
            hit_.time += dt;
            emit(hit_.clip, from == 0 ? -1.0f : from, std::min(hit_.time, k.duration()), false);
            // Full at once, easing out over the last third.
            const float w = std::clamp((k.duration() - hit_.time) / std::max(k.duration() / 3, 1e-3f), 0.0f, 1.0f);
            // Only the difference from the clip's first frame is added, so the body keeps its
            // stance under the hit.
            sampleClip(k, sk, 0, false, reference_);
            sampleClip(k, sk, hit_.time, false, scratch_);
            addPose(pose_, scratch_, reference_, w);
            weights_.push_back({hit_.clip, w, 1});
            if (hit_.time >= k.duration()) hit_ = {};
        }
    }
    // Runs for a fall too, which is how the death clip eases in from the last living pose.
    if (fadeLeft_ > 0) {
        fadeLeft_ = std::max(0.0f, fadeLeft_ - dt);
        // What was shown when the state changed, fading out.
        scratch_ = pose_;
        pose_ = fadeFrom_;
        // The new pose's share grows as the time left shrinks: 0.05 s into a 0.25 s fade it is 1 -
        // 0.2 / 0.25 = 0.2.
        blendPose(pose_, scratch_, 1 - fadeLeft_ / fadeTime_);
    }
    modelSpace(sk, pose_, bones_);
    if (skinning_) skinningMatrices(sk, bones_, skin_);
}

float BodyAnimation::weightOf(std::string_view name) const {
    const int c = model_->findClip(name);
    float w = 0;
    // Summed because one clip can be listed by more than one layer; an unknown name matches
    // nothing and gives 0.
    for (const Weighted& x : weights_)
        if (x.clip == c) w += x.weight;
    return w;
}

// The stored pose is left alone, and the next update rebuilds the bones from it, so a caller that
// still updates the body must call this again afterwards.
void BodyAnimation::setModelBones(const std::vector<Mat4>& bones) {
    bones_ = bones;
    if (skinning_) skinningMatrices(model_->skeleton, bones_, skin_);
}

} // namespace engine
