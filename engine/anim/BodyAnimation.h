#pragma once
// A body's animation: a locomotion blend by speed and direction (idle, walk, run, strafes, and
// crouched idle and walk), an upper-body layer over it (an aim loop and one-shot actions such as
// fire, reload and a grenade throw), hit reactions added on top, and a fall (a death) that takes the
// whole body and holds its last frame. Changes of state cross-fade. Clip events are handed on as the
// clips pass them.
#include "engine/anim/Pose.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct BodyInputs {
    float speed = 0; // metres a second over the ground
    float direction = 0; // of the movement, degrees from the body's forward, clockwise seen from above
    bool crouch = false;
    bool alert = false; // the alert idle instead of the calm one
    float aim = 0; // 0 to 1: how far the rifle is raised (the upper-body aim loop)
};

// The clips the blend looks for by name; a missing one is left out of it.
struct BodyClipNames {
    std::string idle = "Idle", alertIdle = "AlertIdle", walk = "Walk", run = "Run";
    std::string strafeLeft = "StrafeLeft", strafeRight = "StrafeRight";
    std::string crouch = "Crouch", crouchWalk = "CrouchWalk", aim = "Aim";
    std::string upperBody = "Spine"; // the upper-body layer moves this bone and those below it
};

class BodyAnimation {
  public:
    using EventSink = std::function<void(const ClipEvent&)>;
    explicit BodyAnimation(ModelRef model, BodyClipNames names = {});
    // Skinning matrices are made only for a body that is drawn (on by default).
    void setSkinning(bool on) { skinning_ = on; }

    void setInputs(const BodyInputs& inputs) { in_ = inputs; }
    const BodyInputs& inputs() const { return in_; }
    // An upper-body action played once over the legs' blend (a new one cuts the old short); false
    // when the model has no such clip.
    bool play(std::string_view clip);
    // A hit reaction added on top of the pose, relative to its first frame.
    bool react(std::string_view clip);
    // A whole-body clip played once and held at its last frame (a death); the blend and the layers
    // stop. A second fall is refused.
    bool fall(std::string_view clip);
    bool falling() const { return fall_.clip >= 0; }
    // The fall clip reached its last frame.
    bool fallen() const;

    // Advances by `dt` seconds and poses the body; events of the clips passed go to `events`.
    void update(float dt, const EventSink& events = {});

    // Poses the bones from elsewhere (a ragdoll), each in the model's space; the clips stop moving them.
    void setModelBones(const std::vector<Mat4>& bones);

    const ModelData& model() const { return *model_; }
    const Pose& pose() const { return pose_; }
    const std::vector<Mat4>& modelBones() const { return bones_; } // each bone in the model's space
    const std::vector<Mat4>& skin() const { return skin_; }
    // How much the clip counted in the last pose (the locomotion blend's and the layers' weights).
    float weightOf(std::string_view clip) const;

  private:
    struct OneShot {
        int clip = -1;
        float time = 0;
    };
    struct Weighted {
        int clip;
        float weight;
        float rate; // playback speed for the ground speed (negative: backwards)
    };
    void locomotion(std::vector<Weighted>& out) const;
    const Clip* clip(int i) const { return i >= 0 ? &model_->clips[static_cast<size_t>(i)] : nullptr; }
    float loopSpeed(int clip, float fallback) const;
    void startFade(float seconds);

    ModelRef model_;
    BodyClipNames names_;
    BodyInputs in_;
    int idle_, alertIdle_, walk_, run_, strafeL_, strafeR_, crouch_, crouchWalk_, aim_;
    std::vector<float> upperMask_;
    float crouchBlend_ = 0, aimBlend_ = 0;
    float phase_ = 0; // of the moving loops, 0 to 1, shared so their feet stay in step
    float idleTime_ = 0, aimTime_ = 0;
    bool wasAlert_ = false;
    OneShot action_, hit_, fall_;
    float fadeLeft_ = 0, fadeTime_ = 0;
    Pose pose_, scratch_, reference_, fadeFrom_;
    std::vector<Mat4> bones_, skin_;
    std::vector<Weighted> weights_;
    bool skinning_ = true;
};

} // namespace engine
