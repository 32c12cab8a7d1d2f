/*
 * Works out bone transforms for a moment of a clip and reports the clip events passed on the way.
 * sampleClip starts from bindPose and overwrites what the tracks move; blendPose and addPose then
 * change that pose in place. modelSpace chains the parent-relative results into model-space
 * matrices, which skinningMatrices combines with the inverse binds. The functions keep no state,
 * and where two inputs differ in length the bones beyond the shorter one are left out.
 */
#include "engine/anim/Pose.h"

#include <algorithm>
#include <cmath>

namespace engine {

void bindPose(const Skeleton& skeleton, Pose& out) {
    out.resize(skeleton.bones.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const Bone& b = skeleton.bones[i];
        out[i] = {b.position, b.rotation, b.scale};
    }
}

namespace {

template <class T, class Mix> T keyAt(const std::vector<T>& keys, const T& bind, uint32_t f0, uint32_t f1, float k, Mix mix) {
    // No keys means the channel leaves the bone at its bind value, and one key holds for the whole
    // clip. Otherwise f0 and f1 must be valid indices.
    if (keys.empty()) return bind;
    if (keys.size() == 1) return keys[0];
    return mix(keys[f0], keys[f1], k);
}

Quat shortSlerp(const Quat& a, const Quat& b, float k) {
    // Normalised linear blending the short way round (q and -q are the same rotation): keys a
    // frame apart and blend weights need no more than that, and it costs no trigonometry.
    const float s = glm::dot(a, b) < 0 ? -k : k;
    // With b equal to -a and k at 0.5, s is -0.5 and the sum comes back to a instead of cancelling
    // to zero.
    const Quat q(a.w * (1 - k) + b.w * s, a.x * (1 - k) + b.x * s, a.y * (1 - k) + b.y * s, a.z * (1 - k) + b.z * s);
    const float len2 = glm::dot(q, q);
    return len2 > 1e-12f ? q * (1 / std::sqrt(len2)) : a;
}

} // namespace

void sampleClip(const Clip& clip, const Skeleton& skeleton, float time, bool loop, Pose& out) {
    bindPose(skeleton, out);
    const float length = clip.duration();
    float t = std::isfinite(time) ? time : 0;
    // Zero length is handled first because fmod by zero gives NaN. The doubled fmod brings
    // negative times into range: -0.25 in a clip of 1 second becomes 0.75.
    if (length <= 0) t = 0;
    else if (loop) t = std::fmod(std::fmod(t, length) + length, length);
    else t = std::clamp(t, 0.0f, length);
    const float frame = t * clip.sampleRate;
    const uint32_t last = clip.frames - 1;
    // At 30 frames a second, 0.05 seconds is frame 1.5: f0 is 1, f1 is 2 and k is 0.5. On the last
    // frame f0 and f1 are equal, so k no longer matters.
    const uint32_t f0 = std::min(static_cast<uint32_t>(frame), last);
    const uint32_t f1 = std::min(f0 + 1, last);
    const float k = frame - static_cast<float>(f0);
    auto lerp = [](const Vec3& a, const Vec3& b, float w) { return glm::mix(a, b, w); };
    for (const Track& tr : clip.tracks) {
        if (tr.bone >= out.size()) continue;
        BonePose& p = out[tr.bone];
        // p still holds the bind pose at this point, which makes it the fallback for an empty
        // channel.
        p.position = keyAt(tr.positions, p.position, f0, f1, k, lerp);
        p.rotation = keyAt(tr.rotations, p.rotation, f0, f1, k, shortSlerp);
        p.scale = keyAt(tr.scales, p.scale, f0, f1, k, lerp);
    }
}

void blendPose(Pose& pose, const Pose& other, float weight, const std::vector<float>* mask) {
    const size_t n = std::min(pose.size(), other.size());
    for (size_t i = 0; i < n; ++i) {
        // Bones past the mask's end count as 0 and stay as they are.
        const float w = std::clamp(weight * (mask ? (i < mask->size() ? (*mask)[i] : 0.0f) : 1.0f), 0.0f, 1.0f);
        if (w <= 0) continue;
        BonePose& p = pose[i];
        p.position = glm::mix(p.position, other[i].position, w);
        p.rotation = shortSlerp(p.rotation, other[i].rotation, w);
        p.scale = glm::mix(p.scale, other[i].scale, w);
    }
}

void addPose(Pose& pose, const Pose& sample, const Pose& reference, float weight) {
    const size_t n = std::min({pose.size(), sample.size(), reference.size()});
    const float w = std::clamp(weight, 0.0f, 1.0f);
    if (w <= 0) return;
    for (size_t i = 0; i < n; ++i) {
        // This is the turn that, applied after the reference in the bone's own frame, gives the
        // sample; hence it is multiplied on the right below. Blending from the identity scales it
        // by w. Scale is left untouched.
        const Quat delta = glm::inverse(reference[i].rotation) * sample[i].rotation;
        pose[i].rotation = glm::normalize(pose[i].rotation * shortSlerp(Quat(1, 0, 0, 0), delta, w));
        pose[i].position += (sample[i].position - reference[i].position) * w;
    }
}

void modelSpace(const Skeleton& skeleton, const Pose& pose, std::vector<Mat4>& bones) {
    const size_t n = std::min(skeleton.bones.size(), pose.size());
    bones.resize(n);
    // Parents come before their children, so bones[parent] is already in model space when it is
    // used.
    for (size_t i = 0; i < n; ++i) {
        const Mat4 local = poseMatrix(pose[i].position, pose[i].rotation, pose[i].scale);
        const int parent = skeleton.bones[i].parent;
        bones[i] = parent >= 0 ? timesPose(bones[static_cast<size_t>(parent)], local) : local;
    }
}

void skinningMatrices(const Skeleton& skeleton, const std::vector<Mat4>& modelBones, std::vector<Mat4>& out) {
    const size_t n = std::min(skeleton.bones.size(), modelBones.size());
    out.resize(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = modelBones[i] * skeleton.bones[i].inverseBind;
}

std::vector<float> boneMask(const Skeleton& skeleton, std::string_view bone) {
    std::vector<float> mask(skeleton.bones.size(), 0.0f);
    const int top = skeleton.find(bone);
    if (top < 0) return mask;
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = skeleton.isWithin(static_cast<int>(i), top) ? 1.0f : 0.0f;
    return mask;
}

void clipEvents(const Clip& clip, float from, float to, bool loop, const std::function<void(const ClipEvent&)>& fn) {
    // Written as a negation so that a NaN time also returns here.
    if (!(to > from) || clip.events.empty()) return;
    const float length = clip.duration();
    if (!loop || length <= 0) {
        for (const ClipEvent& e : clip.events)
            if (e.time > from && e.time <= to) fn(e);
        return;
    }
    // At most one round a step (a long frame does not ring every round it skipped); past the end
    // the loop starts again at 0, whose events belong to the new round.
    const float a = std::fmod(std::fmod(from, length) + length, length);
    // In a looping clip of 1 second, going from 0.9 to 1.2 gives a = 0.9 and b = 1.2: first the
    // events after 0.9 up to 1, then those from 0 to about 0.2. A step of a full length or more
    // gives each event once.
    const float b = a + std::min(to - from, length);
    for (const ClipEvent& e : clip.events)
        if (e.time > a && e.time <= std::min(b, length)) fn(e);
    if (b > length)
        for (const ClipEvent& e : clip.events)
            if (e.time <= b - length) fn(e);
}

} // namespace engine
