#pragma once
// Moves the gun in the player's hands: it kicks back and up with each shot and settles, bobs as he
// walks, goes down, tilts and swaps its magazine through a reload that lasts exactly the weapon's
// reload time, and comes up from below when taken in hand over the switcher's switch time. Each
// shot also flicks the muzzle flash to a new turn and size and throws a spent case out of the
// ejection port. On the weapon switcher's object ("FPS Weapons").
// With the modelled arms (a child "Arms" drawn by a `SkinnedMeshRenderer`) and a gun model on each
// weapon's object, the clips of the arms and the gun carry the reload, the switch, the shot's bolt
// and the grenade throw, timed as above; the kick and the sway move the arms, and the gun's object
// rides on their "Gun" bone, so its flash and its cases leave from the model's muzzle and port.
#include "engine/core/ComponentRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "packages/shooter/ArmsAnimation.h"

#include <deque>
#include <memory>
#include <string>

#include <vector>

namespace shooter {

class Weapon;
class WeaponSwitcher;

class WeaponMotion : public engine::Component {
  public:
    float kickBack = 0.045f;  // metres the gun comes back with a shot
    float kickPitch = 4.5f;   // degrees its muzzle rises
    float settle = 16;        // how fast it settles, per second
    float bob = 0.012f;       // metres of walking sway
    float reloadDrop = 0.14f; // metres the gun goes down for a reload
    float reloadTilt = 30;    // degrees it rolls to show the magazine well
    float switchDrop = 0.32f; // metres below its place a newly chosen gun starts
    engine::Color caseColor{0.78f, 0.6f, 0.25f, 1};

    // The gun's offset from its place this frame (for tests and the debugger).
    engine::Vec3 offset() const { return offset_; }
    int casesThrown() const { return casesThrown_; }
    // The modelled arms' clip and time this frame; empty without the models.
    std::string armsClip() const;
    float armsClipTime() const;

    static void reflect(engine::Reflect<WeaponMotion>& r) {
        r.field("kickBack", &WeaponMotion::kickBack)
            .range(0, 1, "m")
            .field("kickPitch", &WeaponMotion::kickPitch)
            .range(0, 90, "deg")
            .field("settle", &WeaponMotion::settle)
            .range(0, 100, "1/s")
            .field("bob", &WeaponMotion::bob)
            .range(0, 1, "m")
            .field("reloadDrop", &WeaponMotion::reloadDrop)
            .range(0, 5, "m")
            .field("reloadTilt", &WeaponMotion::reloadTilt)
            .range(-180, 180, "deg")
            .field("switchDrop", &WeaponMotion::switchDrop)
            .range(0, 5, "m")
            .field("caseColor", &WeaponMotion::caseColor);
    }

  protected:
    void awake() override;
    void lateUpdate() override;
    void onDisable() override;

  private:
    // A gun's place in the hands, and its magazine's, as the rig has them.
    struct Rest {
        engine::ComponentRef<Weapon> weapon;
        engine::Vec3 position{0, 0, 0};
        engine::Quat rotation{1, 0, 0, 0};
        engine::ObjectRef magazine;
        engine::Vec3 magazinePosition{0, 0, 0};
        engine::ObjectRef flash;
        engine::Vec3 flashScale{1, 1, 1};
        std::unique_ptr<ArmsAnimation> arms; // null: the gun is moved as a whole
        GunPlaces places;
    };
    struct Case {
        engine::ObjectRef object;
        engine::Vec3 velocity{0, 0, 0};
        float age = 1e9f;
    };
    Rest* restOf(Weapon& w);
    void shot(Rest& r);
    void throwCase(const Rest& r, const engine::Vec3& port);
    void moveCases(float dt);
    void poseArms(Rest& r, Weapon& w, float raise, float dt);
    ArmsAction actionOf(Rest& r, Weapon& w, float& progress);

    WeaponSwitcher* switcher_ = nullptr;
    std::deque<Rest> rests_; // stays put as it grows: the frame keeps a pointer
    std::vector<Case> cases_;
    const Weapon* held_ = nullptr;
    int shots_ = 0;
    float kick_ = 0, walk_ = 0, walkPhase_ = 0, dead_ = 0;
    engine::Vec3 last_{0, 0, 0};
    engine::Vec3 offset_{0, 0, 0};
    int casesThrown_ = 0;
    engine::ObjectRef armsObject_;
    Rest* posed_ = nullptr; // the rest whose arms were posed last
    bool emptyReload_ = false, reloading_ = false;
    float sinceShot_ = 1e9f, sinceThrow_ = 1e9f;
    int thrown_ = 0;
};

} // namespace shooter
