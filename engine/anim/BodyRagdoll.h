#pragma once
// A skinned body's ragdoll: capsules on the skeleton's main bones (hips, chest, head, upper and
// lower arms and legs), started from the pose and the bones' velocities at the end of a death
// clip, and the bones' pose read back from them. The other bones keep their place against their
// parent as the clip left it.
#include "engine/anim/Pose.h"
#include "engine/physics/Ragdoll.h"

#include <memory>
#include <string_view>

namespace engine {

class BodyRagdoll {
  public:
    // The ragdoll of a body posed as `bones` (each in the model's space) by `toWorld`, moving as
    // it did from `previous` over `dt` seconds; null, with a warning naming `who`, when the
    // skeleton lacks a bone the ragdoll needs.
    static std::unique_ptr<BodyRagdoll> start(PhysicsWorld& world, const Skeleton& skeleton, const Mat4& toWorld,
                                              const std::vector<Mat4>& bones, const std::vector<Mat4>& previous,
                                              float dt, int ignoreLayers, std::string_view who);

    // Each bone in the model's space as the parts now lie, against where the body's object was when
    // the ragdoll started (so a corpse moved later, sinking into the ground, takes its pose along);
    // `held` is the clip's pose, for the bones that ride on a part's bone.
    void pose(const Skeleton& skeleton, const Pose& held, std::vector<Mat4>& bones) const;

    const Ragdoll& ragdoll() const { return ragdoll_; }

    BodyRagdoll(PhysicsWorld& world, const std::vector<RagdollPart>& parts, int ignoreLayers)
        : ragdoll_(world, parts, ignoreLayers) {}

  private:
    Ragdoll ragdoll_;
    std::vector<int> partOf_; // each bone's part, or -1
    std::vector<Mat4> startWorld_; // each bone in the world when the ragdoll started
    Mat4 toModel_{1}; // from the world into the model's space, then
};

} // namespace engine
