#pragma once
// Keeps the in-mission controls true to what the player can do right now: with no gun in hand the
// fire button is drawn dimmed with a hint (to find a gun, or in a grenade mission to use grenades) and the reload button greyed (both stay shown, so the
// set-up's showing and hiding of the joystick and fire button holds), and the ammunition box is
// hidden; the scope button shows only while a zooming gun is in hand; jump and crouch show only where
// the player can walk (the joystick is shown); the grenade button dims with no grenades left.
// When the player dies the HUD (through a canvas group on this object) and the touch controls fade out
// with the death veil; everything stays shown and specified, only drawn fainter.
// Writes only what changed.
#include "engine/core/Reflection.h"

#include <string>

namespace touch {
class FireButton;
class TouchButton;
} // namespace touch

namespace engine::ui {
class Button;
}

namespace shooter {
class DeathFade;
}

class MissionControls : public engine::Component {
  public:
    engine::ObjectRef gameManager; // the mission manager's object: its player and weapons
    engine::ComponentRef<touch::FireButton> fireButton;
    engine::ComponentRef<engine::ui::Button> reloadButton;
    engine::ObjectRef ammoPanel;
    engine::ObjectRef joystick;
    engine::ObjectRef aimButton;
    engine::ObjectRef jumpButton;
    engine::ObjectRef crouchButton;
    engine::ComponentRef<touch::TouchButton> grenadeButton;
    engine::ComponentRef<shooter::DeathFade> deathFade; // the veil the HUD goes with
    std::string fireLabel = "FIRE";
    std::string unarmedHint = "FIND\nA GUN"; // on the dimmed fire button
    std::string grenadesHint = "USE\nGRENADES"; // instead, in a grenade mission (no gun to find)

    // The controls as this frame's state asks (also run by update).
    void Refresh();

    static void reflect(engine::Reflect<MissionControls>& r);

  protected:
    void start() override { Refresh(); }
    void update() override { Refresh(); }
    void onDestroy() override; // the touch controls outlive the scene: drawn fully again
};
