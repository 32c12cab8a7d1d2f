/*
 * Hands a posed skeleton over to physics capsules and reads the bones back from them. Starting
 * checks that the skeleton has every bone of a fixed rig, builds one part per rig row with a
 * position and a velocity, and records where each bone was in the world. Posing then applies each
 * part's motion to its recorded bone and hangs the remaining bones on their parents from the held
 * clip pose. Both steps rely on the same bone order, so the skeleton given to each must be the
 * same one.
 */
#include "engine/anim/BodyRagdoll.h"

#include "engine/core/Log.h"

#include <array>

namespace engine {

namespace {

// The parts, parents first. A part runs from its bone to `tip` (a bone's origin), or, without one,
// `length` metres along its bone's Y axis (the way a bone points). Masses add up to about 80 kg.
struct PartRig {
    const char* bone;
    const char* tip;
    float length;
    float radius;
    float mass;
    // Row in `kRig` of the part this one is joined to; -1 for the hips.
    int parent;
    bool hinge;
    float swing;
    float twist;
};

// Parents are given by row number, so inserting or moving a row means renumbering: "LowerArm.L"
// names 3 because "UpperArm.L" is the fourth row.
constexpr std::array<PartRig, 11> kRig{{
    {"Hips", "Spine", 0, 0.14f, 16, -1, false, 0, 0},
    {"Chest", "Neck", 0, 0.15f, 20, 0, false, 0.5f, 0.35f},
    {"Head", nullptr, 0.2f, 0.11f, 5, 1, false, 0.6f, 0.6f},
    {"UpperArm.L", "LowerArm.L", 0, 0.055f, 3, 1, false, 1.2f, 0.5f},
    {"LowerArm.L", "Hand.L", 0, 0.045f, 2, 3, true, 1.0f, 0},
    {"UpperArm.R", "LowerArm.R", 0, 0.055f, 3, 1, false, 1.2f, 0.5f},
    {"LowerArm.R", "Hand.R", 0, 0.045f, 2, 5, true, 1.0f, 0},
    {"UpperLeg.L", "LowerLeg.L", 0, 0.08f, 8, 0, false, 0.8f, 0.3f},
    {"LowerLeg.L", "Foot.L", 0, 0.06f, 4, 7, true, 1.0f, 0},
    {"UpperLeg.R", "LowerLeg.R", 0, 0.08f, 8, 0, false, 0.8f, 0.3f},
    {"LowerLeg.R", "Foot.R", 0, 0.06f, 4, 9, true, 1.0f, 0},
}};

} // namespace

std::unique_ptr<BodyRagdoll> BodyRagdoll::start(PhysicsWorld& world, const Skeleton& skeleton, const Mat4& toWorld,
                                                const std::vector<Mat4>& bones, const std::vector<Mat4>& previous,
                                                float dt, int ignoreLayers, std::string_view who) {
    std::vector<int> boneOf(kRig.size()), tipOf(kRig.size(), -1);
    // Every row is checked before anything is built, so a refusal leaves nothing behind in the
    // physics world. The matrices must also match the skeleton in number, since they are indexed
    // by its bones below.
    for (size_t i = 0; i < kRig.size(); ++i) {
        boneOf[i] = skeleton.find(kRig[i].bone);
        if (kRig[i].tip) tipOf[i] = skeleton.find(kRig[i].tip);
        const char* missing = boneOf[i] < 0 ? kRig[i].bone : (kRig[i].tip && tipOf[i] < 0) ? kRig[i].tip : nullptr;
        if (missing || bones.size() != skeleton.bones.size()) {
            Log::warning("Animator on \"{}\": no ragdoll, the model has no bone \"{}\"", who, missing ? missing : "");
            return nullptr;
        }
    }
    // Without a matching previous frame or a positive step, the parts get no velocity from here.
    const bool moving = previous.size() == bones.size() && dt > 0;
    // A matrix's fourth column is the bone's origin.
    auto at = [&](const std::vector<Mat4>& from, int bone) { return Vec3(toWorld * from[static_cast<size_t>(bone)][3]); };
    std::vector<RagdollPart> parts;
    for (size_t i = 0; i < kRig.size(); ++i) {
        const PartRig& r = kRig[i];
        const Mat4 m = toWorld * bones[static_cast<size_t>(boneOf[i])];
        RagdollPart p;
        p.from = Vec3(m[3]);
        // Normalized so that scale in the bone or the object does not stretch the length given in
        // metres.
        p.to = tipOf[i] >= 0 ? at(bones, tipOf[i]) : p.from + glm::normalize(Vec3(m[1])) * r.length;
        p.radius = r.radius;
        p.mass = r.mass;
        p.parent = r.parent;
        p.hinge = r.hinge;
        p.axis = glm::normalize(Vec3(m[0])); // a knee or elbow bends about its bone's X axis
        p.swing = r.swing;
        p.twist = r.twist;
        // Both frames go through the same `toWorld`, so this is the clip's motion alone, without
        // the object's own travel. A bone that moved 0.02 m in 0.016 s starts at 1.25 m/s.
        if (moving) p.velocity = (at(bones, boneOf[i]) - at(previous, boneOf[i])) / dt;
        parts.push_back(p);
    }
    auto body = std::make_unique<BodyRagdoll>(world, parts, ignoreLayers);
    // Bones that serve only as a tip, such as the hands and feet, keep -1 and ride on their
    // parent.
    body->partOf_.assign(skeleton.bones.size(), -1);
    for (size_t i = 0; i < kRig.size(); ++i)
        body->partOf_[static_cast<size_t>(boneOf[i])] = static_cast<int>(i);
    body->toModel_ = glm::inverse(toWorld);
    body->startWorld_.resize(bones.size());
    for (size_t b = 0; b < bones.size(); ++b)
        body->startWorld_[b] = toWorld * bones[b];
    return body;
}

void BodyRagdoll::pose(const Skeleton& skeleton, const Pose& held, std::vector<Mat4>& bones) const {
    const Mat4& toModel = toModel_;
    bones.resize(skeleton.bones.size());
    // Parents come before their children in the skeleton, so a parent's matrix is already final
    // when a child uses it.
    for (size_t b = 0; b < skeleton.bones.size(); ++b) {
        const int part = partOf_[b];
        const int parent = skeleton.bones[b].parent;
        if (part >= 0) {
            // The part's motion is applied in the world to the bone's starting place, then taken
            // back into the model's space. With no motion this gives the bone's starting matrix.
            bones[b] = toModel * ragdoll_.moved(static_cast<size_t>(part)) * startWorld_[b];
        } else if (parent >= 0) {
            const BonePose& l = held[b];
            bones[b] = bones[static_cast<size_t>(parent)] * glm::translate(Mat4(1), l.position) * glm::mat4_cast(l.rotation) *
                       glm::scale(Mat4(1), l.scale);
        } else {
            // A root without a part has nothing to follow and stays where it started.
            bones[b] = toModel * startWorld_[b];
        }
    }
}

} // namespace engine
