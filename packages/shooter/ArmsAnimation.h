#pragma once
// The modelled first-person arms and the gun in them: plays the gun's clips on both ("M4.Idle",
// "M4.Fire", "M4.Reload" or "M4.ReloadEmpty", "M4.SwitchIn", "Grenade.Throw"), the gun's clip of
// the same name beside the arms' one from the same time, and sets the gun's root where the arms'
// "Gun" bone holds it. Both models are authored in the eye's frame (origin at the eye, looking
// along +Z), so the arms sit at their object's origin and the gun's object is moved onto the bone.
#include "engine/anim/Pose.h"

#include <functional>
#include <string>

namespace shooter {

// What the gun in hand is doing this frame, as the clips are chosen from it.
enum class ArmsAction { Idle, Fire, Reload, ReloadEmpty, SwitchIn, Throw };

// A gun model's fixed places in its own frame (the eye's, at rest), for the flash and the cases.
struct GunPlaces {
    engine::Vec3 muzzle{0, 0, 0.6f};
    engine::Vec3 ejection{0.03f, 0.03f, 0.1f};
};
// The muzzle: the middle of the vertices at the front of the barrel; the ejection port: the
// right side of the bolt (the pump for the shotgun), where spent cases leave.
GunPlaces findGunPlaces(const engine::ModelData& gun);

class ArmsAnimation {
  public:
    using EventSink = std::function<void(const engine::ClipEvent&)>;
    ArmsAnimation(engine::ModelRef arms, engine::ModelRef gun, std::string gunName);

    // Plays `action` with `progress` through it: 0 to 1 for the timed ones (a reload over the
    // weapon's reload time, a switch over the switch time), seconds since it began for the rest
    // (Idle loops; Fire is squeezed into `fireInterval` when that is shorter than its clip).
    // Passed clip events go to `events`.
    void update(ArmsAction action, float progress, float dt, float fireInterval, const EventSink& events = {});

    // The arms' clip for `action`, seconds at its authored speed (0 when the model has none).
    float clipLength(ArmsAction action) const;

    const std::vector<engine::Mat4>& armsSkin() const { return armsSkin_; }
    const std::vector<engine::Mat4>& gunSkin() const { return gunSkin_; }
    // The gun's object relative to the arms' object.
    const engine::Mat4& gunRoot() const { return gunRoot_; }
    // Where the arms hold the gun's grip at rest (their "Gun" bone), in the arms' frame.
    engine::Vec3 gripRest() const;
    const std::string& clipName() const { return clipName_; }
    float clipTime() const { return time_; }
    const engine::ModelData& gun() const { return *gun_; }

  private:
    std::string clipFor(ArmsAction action) const;
    engine::ModelRef arms_, gun_;
    std::string gunName_;
    int armsGunBone_ = -1, gunRootBone_ = -1;
    std::string clipName_;
    ArmsAction action_ = ArmsAction::Idle;
    float time_ = 0, fade_ = 0;
    engine::Pose armsPose_, gunPose_, fadeFrom_, scratch_;
    std::vector<engine::Mat4> armsBones_, gunBones_, armsSkin_, gunSkin_;
    engine::Mat4 gunRoot_{1};
};

} // namespace shooter
