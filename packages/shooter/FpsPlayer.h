#pragma once
// The player: walks, looks, fires the weapon in hand and throws grenades by the frame's command (a
// person's input or a pilot's); takes damage, regenerates, dies once. Interface objects: pain
// overlay, crosshair, hit marker, and the HUD health bar found at start-up
// ("GamePlayUI"/"PlayerHealth"). While it is alive and
// takes input the mouse is captured for looking; death, switched-off input or Escape free it, and a
// click in the game view takes it again.
#include "engine/core/Callback.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "packages/shooter/AimAssist.h"
#include "packages/shooter/Damage.h"

#include <functional>
#include <vector>

namespace engine {
class CharacterController;
namespace ui {
class Slider;
}
} // namespace engine

namespace shooter {

class WeaponSwitcher;
struct PlayerCommand;

class FpsPlayer : public engine::Component, public Damageable {
  public:
    static constexpr float kAutoFireEnemyRange = 30;
    static constexpr float kAutoFireMetalRange = 40;

    float hitPoints = 100; // hit points
    float maxHitPoints = 100; // hit points
    bool autoFire = false;
    bool healthRegeneration = false;
    float regenerationRate = 8;  // hit points per second
    float regenerationDelay = 4; // seconds after the last damage
    float regenerationCap = 100; // hit points
    engine::ObjectRef painOverlay;
    engine::ObjectRef crosshair;
    engine::ObjectRef hitMarker;
    // Shown within the hit marker for a round in the head: a shape of its own, so a head hit reads
    // without telling colours apart.
    engine::ObjectRef headMarker;
    engine::ObjectRef view; // the camera: pitch turns it
    float eyeHeight = 1.5f; // metres
    float walkSpeed = 4.5f; // metres per second
    float lookSensitivity = 1; // times the look input
    bool aimAssist = true;     // helps a thumb on the touch controls aim (AimAssist); never a mouse or pad
    float jumpSpeed = 5; // metres per second
    float gravity = 20; // metres per second squared
    float climbSpeed = 2.5f;                      // up or down a climb zone, units per second
    float crouchDrop = 0.55f;                     // how far the view sinks when crouching
    float crouchSpeed = 0.5f;                     // walking speed crouched, share of walkSpeed
    engine::ComponentRef<WeaponSwitcher> weapons; // when unset: the sibling "FPS Weapons"
    bool inputEnabled = true;

    // Found at start-up.
    engine::ObjectRef gameManager;
    engine::ComponentRef<engine::ui::Slider> healthBar;

    void applyDamage(float amount);
    // A hit with a known origin turns the damage indicator towards it.
    void takeDamage(const Damage& d) override;
    void heal(float amount);
    bool isDead() const { return deathHandled_; }
    int deathHandlerRuns() const { return deathRuns_; }

    engine::Vec3 eyePosition() const;
    engine::Vec3 aimDirection() const;
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    void setLook(float yawDegrees, float pitchDegrees);
    // The crosshair ray sees what auto-fire shoots at (along `direction` from the eye, when given).
    bool autoFireTargetInSight() const { return autoFireTargetInSight(aimDirection()); }
    bool autoFireTargetInSight(const engine::Vec3& direction) const;
    bool aiming() const { return aiming_; }
    // 0 standing to 1 fully crouched; the view sinks and walking slows as it grows.
    float crouchAmount() const { return crouch_; }
    // Inside a climb zone, forward input climbs and backward input climbs down, without gravity.
    // A zone reports the player at every physics step while he is in it.
    void touchClimbZone();
    void leaveClimbZone() { climbUntil_ = 0; }
    bool climbing() const;
    void setSlowMotion(bool on);

    // Listeners run after the death handler's own effects; one bound to a component ({this, fn})
    // is skipped once that component is destroyed.
    std::vector<engine::Callback<void()>> onDeath;

    static void reflect(engine::Reflect<FpsPlayer>& r);

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

  private:
    void assistAim(PlayerCommand& command, float dt) const;
    AimAssist assist_;
    void die();
    void look(const PlayerCommand& c);
    void walk(const PlayerCommand& c, float dt);
    void shoot(const PlayerCommand& c);
    void regenerate(float dt);
    void refreshBar();
    void holdCursor();
    void zoom();
    void crouch(const PlayerCommand& c, float dt);
    void showFor(engine::GameObject* o, double& until, double seconds);

    engine::CharacterController* controller_ = nullptr;
    float yaw_ = 0, pitch_ = 0, verticalSpeed_ = 0;
    double lastDamage_ = -1e9;
    double painUntil_ = 0, markerUntil_ = 0;
    double climbUntil_ = 0;
    float hitBearing_ = 180; // where the hit being applied came from
    bool deathHandled_ = false;
    int deathRuns_ = 0;
    bool aiming_ = false;
    float crouch_ = 0;
    float viewStandY_ = 0; // the view's own height above the player when standing
    bool slowMotion_ = false;
    bool inPlay_ = false; // alive with input on: the mouse is captured for looking
};

} // namespace shooter
