#pragma once
// An enemy's animation parameters: named integers and triggers, as an animation controller takes
// them. The death triggers drive a visible fall of the model: "Die1" backwards, "Die2" forwards,
// "Die3" sideways. Unknown names are written to the log and ignored.
// When the model carries an `engine::Animator` (a skinned body), the parameters drive it: the
// ground speed and direction the enemy moves at, alert and aim from "AnimState", actions (firing,
// the spotting gesture), hit reactions by body part and side, and the death clip of the trigger.
// Without one, the model tips over as one piece.
#include "engine/core/ComponentRef.h"
#include "engine/core/Reflection.h"
#include "packages/shooter/Damage.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Animator;
}

namespace shooter {

class AnimationParameters : public engine::Component {
  public:
    std::vector<std::string> integers{"AnimState"};
    std::vector<std::string> triggers{"Die1", "Die2", "Die3"};
    engine::ObjectRef model; // what falls; this object when unset
    float fallTime = 0.6f; // seconds

    void setInteger(const std::string& name, int value);
    int getInteger(const std::string& name) const;
    void setTrigger(const std::string& name);
    // An upper-body action of the skinned body ("Fire", "Spot", "Reload", "GrenadeThrow").
    void playAction(const std::string& clip);
    // A hit reaction for damage that reached the body part ("Head" from its zone; otherwise by the
    // height of the hit: legs below the hips, the body above).
    void reactToHit(const Damage& damage, const std::string& bodyPart);
    const std::vector<std::string>& firedTriggers() const { return fired_; }
    // The death fall under way or done: 0 none, else 1 to 3.
    int deathPose() const { return pose_; }
    float fallProgress() const { return fall_; }

    static void reflect(engine::Reflect<AnimationParameters>& r) {
        r.field("integers", &AnimationParameters::integers)
            .field("triggers", &AnimationParameters::triggers)
            .field("model", &AnimationParameters::model)
            .field("fallTime", &AnimationParameters::fallTime)
            .range(0, 10, "s");
    }

  protected:
    void start() override;
    void update() override;

  private:
    engine::GameObject& modelObject();
    engine::Animator* body();
    void driveBody();
    std::map<std::string, int, std::less<>> values_;
    engine::ComponentRef<engine::Animator> body_;
    bool bodyLooked_ = false;
    engine::Vec3 lastPosition_{0};
    float speed_ = 0, direction_ = 0;
    std::vector<std::string> fired_;
    int pose_ = 0;
    float fall_ = 0;
    engine::Quat standing_{1, 0, 0, 0};
};

// Takes a dead enemy away: switched on by the death hook, it waits, sinks the body into the
// ground and destroys the enemy's object. It starts switched off.
class CorpseRemoval : public engine::Component {
  public:
    CorpseRemoval() { setEnabled(false); }
    float delay = 6; // seconds after death
    float sinkTime = 2; // seconds
    float sinkDepth = 1.5f; // metres
    static void reflect(engine::Reflect<CorpseRemoval>& r) {
        r.field("delay", &CorpseRemoval::delay)
            .range(0, 600, "s")
            .field("sinkTime", &CorpseRemoval::sinkTime)
            .range(0, 60, "s")
            .field("sinkDepth", &CorpseRemoval::sinkDepth)
            .range(0, 10, "m");
    }

  protected:
    void onEnable() override;

  private:
    engine::Routine Remove();
};

} // namespace shooter
