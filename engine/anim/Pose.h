#pragma once
// Poses of a skeleton and what is done with them: a clip sampled at a time, two poses mixed (over
// some bones only, for an upper-body layer), a clip's motion added on top of a pose, and the
// matrices the skinning shader takes.
#include "engine/anim/Model.h"

#include <functional>
#include <string_view>
#include <vector>

namespace engine {

struct BonePose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
};

using Pose = std::vector<BonePose>; // one a bone, in the skeleton's order, relative to the parent

// The skeleton's bind pose.
void bindPose(const Skeleton& skeleton, Pose& out);

// The clip at `time` seconds (wrapped round for a loop, held at the ends otherwise), between the
// two nearest frames; bones the clip does not move take the bind pose.
void sampleClip(const Clip& clip, const Skeleton& skeleton, float time, bool loop, Pose& out);

// Moves `pose` towards `other` by `weight` (0 keeps it, 1 takes `other`); with `mask`, each bone
// by `weight` times its entry.
void blendPose(Pose& pose, const Pose& other, float weight, const std::vector<float>* mask = nullptr);

// Adds the difference `sample` makes to `reference` (a clip's first frame, for a hit reaction) onto
// `pose`, by `weight`.
void addPose(Pose& pose, const Pose& sample, const Pose& reference, float weight);

// Each bone's pose in the model's space, and what the skinning shader multiplies each vertex by.
void modelSpace(const Skeleton& skeleton, const Pose& pose, std::vector<Mat4>& bones);
void skinningMatrices(const Skeleton& skeleton, const std::vector<Mat4>& modelBones, std::vector<Mat4>& out);

// 1 for the bones at or below `bone`, 0 for the rest (all 0 when there is no such bone).
std::vector<float> boneMask(const Skeleton& skeleton, std::string_view bone);

// Calls `fn` for each of the clip's events passed going from `from` to `to` seconds (`to` after
// `from`): an event exactly at `from` was given the step before, one exactly at `to` is given now.
// A loop's times wrap round, so a step over its end gives the events at both ends.
void clipEvents(const Clip& clip, float from, float to, bool loop, const std::function<void(const ClipEvent&)>& fn);

} // namespace engine
