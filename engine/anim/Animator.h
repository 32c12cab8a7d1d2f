#pragma once
// Plays a body's clips: sits beside a `SkinnedBody` (the renderer's `SkinnedMeshRenderer`) and
// poses it each frame from its inputs (speed, direction, crouch, alert, aim: the locomotion blend
// and the aim layer) and from the actions asked of it ("Play" an upper-body clip, "React" with a
// hit, "Fall" into a death). Clip events go to `onEvent`; objects carrying a `BoneAttachment`
// below it follow their bones.
//   {"type": "Animator", "speed": 0, "aim": 1}
#include "engine/anim/BodyAnimation.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/Reflection.h"

#include <functional>
#include <memory>

namespace engine {

class BoneAttachment;
class BodyRagdoll;
class SkinnedBody;

class Animator : public Component {
  public:
    Animator();
    ~Animator() override;
    float speed = 0; // metres a second
    float direction = 0; // degrees from forward, clockwise seen from above
    bool crouch = false;
    bool alert = false;
    float aim = 0;
    float timeScale = 1;
    // Solid colliders on this layer do not stop the ragdoll (soldiers' hit zones); -1: none.
    int ragdollPassLayer = -1;
    static void reflect(Reflect<Animator>& r) {
        r.field("speed", &Animator::speed)
            .range(0, 20, "m/s")
            .field("direction", &Animator::direction)
            .range(-360, 360, "deg")
            .field("crouch", &Animator::crouch)
            .field("alert", &Animator::alert)
            .field("aim", &Animator::aim)
            .range(0, 1, "fraction")
            .field("timeScale", &Animator::timeScale)
            .range(0, 10, "factor")
            .field("ragdollPassLayer", &Animator::ragdollPassLayer)
            .range(-1, 31, "index")
            .action("Play", &Animator::Play)
            .action("React", &Animator::React)
            .action("Fall", &Animator::Fall);
    }

    void Play(const std::string& clip);
    void React(const std::string& clip);
    void Fall(const std::string& clip);
    // Advances the body by `dt` seconds now (the frame's own step runs in the late update).
    void step(float dt);

    // The body being played; null until the renderer's model has loaded. Without a window nobody
    // sees it: only the bones its hit zones hang on (attachments with a collider), and those above
    // them, are posed.
    BodyAnimation* body();
    // Clip events as they are passed: "footstep", "mag_out", ...
    std::function<void(const std::string& name)> onEvent;

    // A bone's pose in the world; false when there is no such bone (or no model).
    bool boneWorld(const std::string& bone, Vec3& position, Quat& rotation);

    // The ragdoll the fall ended in; null before, without a window, or when the model cannot
    // have one (the held last frame stays). It goes with the animator.
    const BodyRagdoll* ragdoll() const { return ragdoll_.get(); }
    // Bodies nobody sees skip the ragdoll unless this is set (tests, tools).
    static void ragdollsUnseen(bool on);

    void attach(BoneAttachment* a);
    void detach(BoneAttachment* a);

  protected:
    void lateUpdate() override;

  private:
    SkinnedBody* renderer();
    ComponentRef<SkinnedBody> renderer_;
    std::unique_ptr<BodyAnimation> body_;
    const ModelData* bodyOf_ = nullptr;
    std::vector<BoneAttachment*> attachments_;
    std::unique_ptr<BodyRagdoll> ragdoll_;
    bool ragdollTried_ = false;
    std::vector<Mat4> lastBones_, ragdollBones_; // the fall's previous frame; the ragdoll's pose
    float pending_ = 0; // seconds not yet played
    unsigned beat_ = 0;
};

// Keeps its object on a bone of the `Animator` above it, where it was placed against the bind
// pose: a hit zone on the head follows the head as drawn.
//   {"type": "BoneAttachment", "bone": "Head"}
class BoneAttachment : public Component {
  public:
    std::string bone;
    static void reflect(Reflect<BoneAttachment>& r) { r.field("bone", &BoneAttachment::bone); }
    ~BoneAttachment() override;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class Animator;
    void follow(Animator& a);
    Animator* animator_ = nullptr;
    int boneIndex_ = -2; // -2 not looked up yet, -1 no such bone
    Mat4 offset_{1}; // from the bone (bind pose) to this object
};

} // namespace engine
